// The granted folders' files through descriptor-relative POSIX calls, each retried when a signal
// interrupts it.

#include "Pelorin/model/agent/AgentFolderFiles.h"

#include "core/agent/AgentFailure.h"
#include "core/base/Text.h"
#include "core/storage/PrivateExport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace pelorin {

namespace {

// Reads errno at the throw, so callers must get here before another call can overwrite it.
[[noreturn]] void folderFileError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

int openAtRetrying(int folder, const std::string& name, int flags, mode_t mode = 0) {
    int descriptor = -1;
    do {
        descriptor = ::openat(folder, name.c_str(), flags, mode);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// A name an agent may be shown and sorted by: UTF-8, not hidden, ending in ".pdf" in any case.
bool isListablePdfName(const std::string& name) {
    // Five bytes is the shortest accepted length, as in "a.pdf"; this also keeps the substr below
    // in range.
    if (name.empty() || name.front() == '.' || name.size() < 5 || !Text::isValidUtf8(name))
        return false;
    std::string extension = name.substr(name.size() - 4);
    std::ranges::transform(extension, extension.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return extension == ".pdf";
}

// A link is examined as itself and so fails the type test, as does an entry whose fstatat fails.
// This only filters the listing; openRegularAt tests the type again on the opened descriptor.
bool isRegularEntry(int folder, const std::string& name) {
    struct stat facts {};
    return ::fstatat(folder, name.c_str(), &facts, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(facts.st_mode);
}

[[noreturn]] void notARegularPdf() {
    throw AgentFailure("file_not_allowed",
                       "Only regular PDFs in the selected folder may be opened.");
}

// Opens a regular file for reading: a link or a socket at the name, or anything that is not a
// regular file once opened, is refused with `refuse`.
template <class Refuse>
FileDescriptor openRegularAt(int folder, const std::string& name, Refuse refuse) {
    // O_NONBLOCK keeps a FIFO without a writer from stalling the open; the FIFO is then refused by
    // its type. O_NOFOLLOW guards only the last path component, which is why the name must be a
    // plain one.
    FileDescriptor file(
        openAtRetrying(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // A link fails with ELOOP because of O_NOFOLLOW, and opening a socket gives ENXIO.
    if (file.get() < 0 && (errno == ELOOP || errno == ENXIO))
        refuse();
    if (file.get() < 0)
        folderFileError("The file could not be opened");
    struct stat facts {};
    if (::fstat(file.get(), &facts) != 0)
        folderFileError("The file could not be examined");
    // The refuse callback has to throw: if it returned here, the file would be handed out despite
    // its type.
    if (!S_ISREG(facts.st_mode))
        refuse();
    return file;
}

// Has no fields: each call works from the folder descriptor it is given, which stays the caller's
// and is not closed here.
class PosixAgentFolderFiles final : public AgentFolderFiles {
public:
    AgentFolderListing listPdfs(int folder, std::size_t limit) override {
        // The grant may be a path-only descriptor, which cannot be read: the folder is opened
        // again through it for reading.
        const int readable = openAtRetrying(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (readable < 0)
            folderFileError("The folder could not be opened");
        DIR* directory = ::fdopendir(readable);
        if (directory == nullptr) {
            // When fdopendir fails, the descriptor still has to be closed here, and close may
            // overwrite the errno to be reported.
            const int error = errno;
            ::close(readable);
            errno = error;
            folderFileError("The folder could not be listed");
        }
        std::vector<std::pair<std::string, std::string>> kept; // sort key, name
        while (true) {
            // A null from readdir means either the end or an error, and only errno tells them
            // apart. It is cleared on each round because examining the previous entry may have
            // left a value in it.
            errno = 0;
            const dirent* entry = ::readdir(directory);
            if (entry == nullptr)
                break;
            const std::string name = entry->d_name;
            if (isListablePdfName(name) && isRegularEntry(::dirfd(directory), name))
                kept.emplace_back(Text::nfc(name), name);
        }
        // Taken before closedir, which may change errno itself.
        const int error = errno;
        ::closedir(directory);
        if (error != 0) {
            errno = error;
            folderFileError("The folder could not be listed");
        }
        // UTF-8 in byte order is in code point order.
        std::ranges::sort(kept);
        AgentFolderListing listing;
        // All qualifying names are collected and sorted before the cut, so the first ones in order
        // are kept: three names with a limit of 2 give two and set truncated, while exactly two
        // leave it false.
        listing.truncated = kept.size() > limit;
        for (std::size_t i = 0; i < std::min(limit, kept.size()); ++i)
            listing.names.push_back(std::move(kept[i].second));
        return listing;
    }

    FileDescriptor openPdf(int folder, const std::string& name) override {
        return openRegularAt(folder, name, notARegularPdf);
    }

    void createNew(int folder, const std::string& name, ByteView bytes) override {
        const int file = openAtRetrying(
            folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
            S_IRUSR | S_IWUSR);
        if (file < 0)
            PrivateExport::failNotCreated();
        // Failures between creation and the final close go through here, so the descriptor is
        // released before the failure is reported.
        const auto failWithin = [file] {
            ::close(file);
            PrivateExport::failIncomplete();
        };
        std::size_t done = 0;
        while (done < bytes.size()) {
            // A write may take only part of the bytes: if 60 of 100 are taken, the next call
            // starts at offset 60 with 40 left.
            const ssize_t written = ::write(file, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            // Zero counts as a failure too, otherwise the loop could repeat without progress.
            if (written <= 0)
                failWithin();
            done += static_cast<std::size_t>(written);
        }
        // A write can succeed while the data is still in memory; fsync brings out storage errors
        // before success is reported.
        if (::fsync(file) != 0)
            failWithin();
        // Linux releases the descriptor even when close reports an error: never closed twice.
        if (::close(file) != 0)
            PrivateExport::failIncomplete();
    }

    Bytes readBack(int folder, const std::string& name, std::uint64_t maximumBytes) override {
        const FileDescriptor file = openRegularAt(folder, name, [] {
            // A wrong type is not a failed system call, so errno is given a definite value for the
            // exception to carry.
            errno = EINVAL;
            folderFileError("The file is not a regular file");
        });
        Bytes bytes;
        std::uint8_t buffer[65536];
        while (true) {
            const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                folderFileError("The file could not be read");
            if (got == 0)
                return bytes;
            // Tested before appending, so the result never outgrows the maximum. The export passes
            // the size it wrote: a longer file stops here, while a shorter one is returned and
            // fails the hash comparison.
            if (bytes.size() + static_cast<std::size_t>(got) > maximumBytes) {
                errno = EFBIG;
                folderFileError("The file is larger than expected");
            }
            bytes.insert(bytes.end(), buffer, buffer + got);
        }
    }

    void remove(int folder, const std::string& name) override {
        // With flags 0 unlinkat does not remove directories. A missing name throws as well, which
        // the export's clean-up ignores.
        if (::unlinkat(folder, name.c_str(), 0) != 0)
            folderFileError("The file could not be deleted");
    }
};

} // namespace

AgentFolderFiles& AgentFolderFiles::real() {
    // Created on first use and shared by all callers, including worker threads; having no fields,
    // it gives them no state to contend for.
    static PosixAgentFolderFiles files;
    return files;
}

} // namespace pelorin
