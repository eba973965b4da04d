/*
 * Reads one whole file of limited size into memory and reports failures as LocalError.
 */
#include "Pelorin/model/BoundedFile.h"

#include "core/base/LocalError.h"

#include <system_error>

namespace pelorin {

Bytes readBoundedFile(FileSystem& fileSystem, const std::filesystem::path& path,
                      std::uint64_t maximumBytes, const std::string& refusal) {
    std::error_code missing;
    // Resolves symbolic links and requires the path to exist, so a missing file fails here.
    const auto target = std::filesystem::canonical(path, missing);
    if (missing)
        throw LocalError(unreadableSentence);
    try {
        const auto file = fileSystem.openRegular(target, maximumBytes);
        return file->read(static_cast<std::size_t>(file->size()));
    } catch (const UnsafeFileError&) {
        // An UnsafeFileError gets the caller's own sentence, other failures the general one.
        throw LocalError(refusal);
    } catch (const std::exception&) {
        throw LocalError(unreadableSentence);
    }
}

} // namespace pelorin
