/*
 * Creates, opens, sizes and reads the files of a job folder. A write goes to a temporary neighbour
 * and then takes the final name, and both whole-file reads share one size-checked open. Those
 * reads and the raw descriptor opens refuse a symbolic link, whereas the size and executable
 * checks use stat and follow it. No state is kept between calls.
 */
#include "core/bridge/JobFiles.h"

#include "core/base/LocalError.h"
#include "core/base/Uuid.h"
#include "core/storage/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <system_error>

namespace pelorin::JobFiles {
namespace {

// O_CLOEXEC keeps the descriptor out of programs that other threads start meanwhile. O_NOFOLLOW
// guards just the last path component, and the mode matters only with O_CREAT.
FileDescriptor open(const std::filesystem::path& path, int flags, const char* what) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), what);
    return FileDescriptor(fd);
}

// Opening with the highest possible limit leaves the size decision to the comparison below, so the
// caller's own sentence is reported.
std::unique_ptr<ReadableFile> openChecked(const std::filesystem::path& path, std::uint64_t maximum,
                                          const std::string& tooLarge) {
    // Never follows a link, never blocks on a FIFO; the size is taken from the open file.
    std::unique_ptr<ReadableFile> file =
        FileSystem::real().openRegular(path, std::numeric_limits<std::uint64_t>::max());
    // The limit is inclusive: a file of exactly `maximum` bytes passes.
    if (file->size() > maximum)
        throw LocalError(tooLarge);
    return file;
}

} // namespace

void writeAtomically(const std::filesystem::path& path, ByteView bytes) {
    writeAtomically(path, [bytes](WritableFile& file) { file.write(bytes); });
}

void writeAtomically(const std::filesystem::path& path,
                     const std::function<void(WritableFile&)>& write) {
    FileSystem& fileSystem = FileSystem::real();
    std::filesystem::path aside = path;
    // The temporary file sits in the same folder because a rename is atomic only within one file
    // system. The random part keeps concurrent writers of one path apart.
    aside += "." + Uuid::random().text() + ".writing";
    try {
        const std::unique_ptr<WritableFile> file = fileSystem.createNew(aside);
        write(*file);
        // Closing comes before the rename, so an error thrown by it still leaves `path` untouched.
        file->close();
        fileSystem.rename(aside, path);
    } catch (...) {
        ::unlink(aside.c_str());
        throw;
    }
}

FileDescriptor createEmpty(const std::filesystem::path& path) {
    ::unlink(path.c_str());
    // With O_EXCL, a name that still exists after the unlink, such as a folder, makes the open
    // fail instead of being reused.
    return open(path, O_WRONLY | O_CREAT | O_EXCL, "The file could not be created");
}

FileDescriptor openForReading(const std::filesystem::path& path) {
    return open(path, O_RDONLY, "The file could not be opened");
}

std::uint64_t sizeOrZero(const std::filesystem::path& path) {
    struct stat status = {};
    // An empty file gives 0 as well, so callers cannot tell it from a missing one.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

bool isExecutableFile(const std::filesystem::path& path) {
    struct stat status = {};
    // The regular-file test is needed because X_OK also succeeds on a folder that may be searched.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

Bytes read(const std::filesystem::path& path, std::uint64_t maximum, const std::string& tooLarge) {
    return openChecked(path, maximum, tooLarge)->readRemaining();
}

SharedBytes readShared(const std::filesystem::path& path, std::uint64_t maximum,
                       const std::string& tooLarge) {
    return openChecked(path, maximum, tooLarge)->readShared();
}

} // namespace pelorin::JobFiles
