#include "core/storage/ProjectKeyProvider.h"

#include "core/base/LocalError.h"
#include "core/storage/ProjectFailure.h"
#include "core/storage/SecretItems.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace pelorin {

namespace {

using Kind = ProjectFailure::Kind;

const std::string account(SecretItems::projectKeyAccount);

// An exclusive flock(2) on a file, held until destruction. The lock file is created with mode
// 0600 when missing and never followed through a symbolic link.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& path) {
        do {
            descriptor_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        } while (descriptor_ < 0 && errno == EINTR);
        if (descriptor_ < 0)
            fail("The key lock could not be opened");
        int locked = -1;
        do {
            locked = ::flock(descriptor_, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int error = errno;
            ::close(descriptor_);
            errno = error;
            fail("The key lock could not be taken");
        }
    }
    ~FileLock() { ::close(descriptor_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    [[noreturn]] static void fail(const char* what) {
        throw std::system_error(errno, std::generic_category(), what);
    }

    int descriptor_ = -1;
};

// Whether the folder holds any entry, hidden ones included; a missing folder holds none. Any
// other failure to read it is no answer at all, so it is never taken for "empty".
bool holdsAnything(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error == std::errc::no_such_file_or_directory)
        return false;
    if (error) {
        throw LocalError("The projects folder could not be read. Nothing has been changed.");
    }
    return entries != std::filesystem::directory_iterator();
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

} // namespace

ProjectKeyProvider::ProjectKeyProvider(SecureStore store, std::filesystem::path directory,
                                       FileSystem& fileSystem)
    : store_(std::move(store)), directory_(std::move(directory)), fileSystem_(fileSystem) {}

std::filesystem::path ProjectKeyProvider::lockFile() const {
    return folderOf(directory_) / (directory_.filename().string() + ".lock");
}

SymmetricKey ProjectKeyProvider::operator()() const {
    if (auto key = storedKey())
        return *key;
    fileSystem_.createFolders(folderOf(directory_));
    const FileLock lock(lockFile());
    // Another process may have made the key while this one waited for the lock.
    if (auto key = storedKey())
        return *key;
    if (holdsAnything(directory_))
        throw ProjectFailure(Kind::keyMissing);
    return createKey();
}

std::optional<SymmetricKey> ProjectKeyProvider::storedKey() const {
    std::optional<Bytes> bytes;
    try {
        bytes = store_.read(account);
    } catch (const LocalError&) {
        throw ProjectFailure(Kind::keychainUnavailable);
    }
    if (!bytes)
        return std::nullopt;
    if (bytes->size() != SymmetricKey::size)
        throw ProjectFailure(Kind::wrongKeyOrDamaged);
    return SymmetricKey(*bytes);
}

SymmetricKey ProjectKeyProvider::createKey() const {
    SymmetricKey key = SymmetricKey::random();
    store_.write(account, key.bytes());
    return key;
}

} // namespace pelorin
