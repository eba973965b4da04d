#include "Pelorin/model/shell/BoundedFile.h"

#include "core/base/LocalError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace pelorin {

Bytes readBoundedFile(FileSystem& fileSystem, const std::filesystem::path& path,
                      std::uint64_t maximumBytes, const std::string& refusal) {
    std::error_code missing;
    const auto target = std::filesystem::canonical(path, missing);
    if (missing)
        throw LocalError(unreadableSentence);
    try {
        const auto file = fileSystem.openRegular(target, maximumBytes);
        return file->read(static_cast<std::size_t>(file->size()));
    } catch (const UnsafeFileError&) {
        throw LocalError(refusal);
    } catch (const std::exception&) {
        throw LocalError(unreadableSentence);
    }
}

Bytes readBoundedDescriptor(int descriptor, std::uint64_t maximumBytes,
                            const std::string& refusal) {
    struct stat facts {};
    if (::fstat(descriptor, &facts) != 0)
        throw LocalError(unreadableSentence);
    if (!S_ISREG(facts.st_mode) || facts.st_size < 0 ||
        static_cast<std::uint64_t>(facts.st_size) > maximumBytes)
        throw LocalError(refusal);
    // Read by position, so a descriptor read before is read again from its start; a file that
    // grew since it was examined gives no more than its examined size.
    Bytes bytes(static_cast<std::size_t>(facts.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw LocalError(unreadableSentence);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace pelorin
