// The real file system: POSIX calls with symbolic flags, each retried when a signal interrupts it.

#include "core/storage/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <system_error>

namespace pelorin {

namespace {

[[noreturn]] void platformError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

int openRetrying(const std::filesystem::path& path, int flags, mode_t mode = 0) {
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), flags, mode);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

class PosixWritableFile final : public WritableFile {
public:
    explicit PosixWritableFile(int descriptor) : descriptor_(descriptor) {}
    ~PosixWritableFile() override {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    PosixWritableFile(const PosixWritableFile&) = delete;
    PosixWritableFile& operator=(const PosixWritableFile&) = delete;

    void write(ByteView bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t written = ::write(descriptor_, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                platformError("The file could not be written");
            if (written == 0) {
                errno = EIO;
                platformError("The file could not be written");
            }
            done += static_cast<std::size_t>(written);
        }
    }

    void sync() override {
        if (::fsync(descriptor_) != 0)
            platformError("The file could not be synchronised");
    }

    void close() override {
        // Linux releases the descriptor even when close reports an error, so it is never retried.
        const int descriptor = descriptor_;
        descriptor_ = -1;
        if (::close(descriptor) != 0)
            platformError("The file could not be closed");
    }

private:
    int descriptor_;
};

class PosixReadableFile final : public ReadableFile {
public:
    PosixReadableFile(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}
    ~PosixReadableFile() override { ::close(descriptor_); }
    PosixReadableFile(const PosixReadableFile&) = delete;
    PosixReadableFile& operator=(const PosixReadableFile&) = delete;

    std::uint64_t size() const override { return size_; }
    std::uint64_t remaining() const override { return size_ - position_; }

    std::size_t readInto(std::span<std::uint8_t> buffer) override {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), remaining()));
        std::size_t done = 0;
        while (done < wanted) {
            const ssize_t got = ::read(descriptor_, buffer.data() + done, wanted - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                platformError("The file could not be read");
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        position_ += done;
        return done;
    }

    // Maps the file read-only when nothing has been read yet; reads it when the system refuses
    // the mapping. The mapping outlives the descriptor and ends with its last SharedBytes.
    SharedBytes readShared() override {
        if (position_ != 0 || size_ == 0 || size_ > std::numeric_limits<std::size_t>::max())
            return ReadableFile::readShared();
        const auto length = static_cast<std::size_t>(size_);
        void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, descriptor_, 0);
        if (mapped == MAP_FAILED)
            return ReadableFile::readShared();
        position_ = size_;
        std::shared_ptr<const void> mapping(
            mapped, [length](const void* start) { ::munmap(const_cast<void*>(start), length); });
        return SharedBytes(std::move(mapping),
                           ByteView(static_cast<const std::uint8_t*>(mapped), length));
    }

private:
    int descriptor_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
};

class PosixFileSystem final : public FileSystem {
    static FolderEntry describe(int folder, const std::string& name) {
        FolderEntry entry{name, std::nullopt, std::nullopt};
        struct stat facts {};
        if (::fstatat(folder, name.c_str(), &facts, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.size = static_cast<std::uint64_t>(facts.st_size);
            entry.modified = Date::fromUnix(static_cast<double>(facts.st_mtim.tv_sec) +
                                            static_cast<double>(facts.st_mtim.tv_nsec) * 1e-9);
        }
        return entry;
    }

public:
    std::unique_ptr<WritableFile> createNew(const std::filesystem::path& path) override {
        const int descriptor = openRetrying(
            path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (descriptor < 0)
            platformError("The file could not be created");
        return std::make_unique<PosixWritableFile>(descriptor);
    }

    std::unique_ptr<ReadableFile> openRegular(const std::filesystem::path& path,
                                              std::uint64_t maximumSize) override {
        const int descriptor =
            openRetrying(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        // A symbolic link at the path (ELOOP) or a socket (ENXIO) is not a file to read.
        if (descriptor < 0 && (errno == ELOOP || errno == ENXIO))
            throw UnsafeFileError();
        if (descriptor < 0)
            platformError("The file could not be opened");
        struct stat facts {};
        if (::fstat(descriptor, &facts) != 0) {
            const int error = errno;
            ::close(descriptor);
            errno = error;
            platformError("The file could not be examined");
        }
        if (!S_ISREG(facts.st_mode) || facts.st_size < 0 ||
            static_cast<std::uint64_t>(facts.st_size) > maximumSize) {
            ::close(descriptor);
            throw UnsafeFileError();
        }
        return std::make_unique<PosixReadableFile>(descriptor,
                                                   static_cast<std::uint64_t>(facts.st_size));
    }

    void rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) {
            platformError("The file could not be moved into place");
        }
    }

    void syncFolder(const std::filesystem::path& folder) override {
        const int descriptor = openRetrying(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            platformError("The folder could not be opened");
        const int synced = ::fsync(descriptor);
        const int error = errno;
        ::close(descriptor);
        errno = error;
        if (synced != 0)
            platformError("The folder could not be synchronised");
    }

    void remove(const std::filesystem::path& path) override {
        if (::unlink(path.c_str()) != 0)
            platformError("The file could not be deleted");
    }

    std::vector<FolderEntry> list(const std::filesystem::path& folder) override {
        DIR* directory = ::opendir(folder.c_str());
        if (directory == nullptr)
            platformError("The folder could not be listed");
        std::vector<FolderEntry> entries;
        while (true) {
            errno = 0;
            const dirent* entry = ::readdir(directory);
            if (entry == nullptr)
                break;
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            entries.push_back(describe(::dirfd(directory), name));
        }
        const int error = errno;
        ::closedir(directory);
        errno = error;
        if (error != 0)
            platformError("The folder could not be listed");
        return entries;
    }

    void createFolders(const std::filesystem::path& folder) override {
        std::filesystem::path partial;
        for (const auto& component : folder) {
            partial /= component;
            if (::mkdir(partial.c_str(), S_IRWXU) == 0)
                continue;
            if (errno != EEXIST)
                platformError("The folder could not be created");
            struct stat facts {};
            if (::stat(partial.c_str(), &facts) != 0)
                platformError("The folder could not be created");
            if (!S_ISDIR(facts.st_mode)) {
                errno = ENOTDIR;
                platformError("The folder could not be created");
            }
        }
    }
};

} // namespace

FileSystem& FileSystem::real() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

} // namespace pelorin
