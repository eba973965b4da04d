#pragma once

#include "core/base/Bytes.h"
#include "core/base/Date.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelorin {

// A file opened for writing. Closing is explicit so that its errors are seen; a file that is
// destroyed unclosed is closed then, ignoring errors.
class WritableFile {
public:
    virtual ~WritableFile() = default;
    // Writes all the bytes, however many calls that takes.
    virtual void write(ByteView bytes) = 0;
    // Flushes the file's data to stable storage.
    virtual void sync() = 0;
    virtual void close() = 0;
};

// A regular file opened for reading, whose size was checked on the open descriptor.
class ReadableFile {
public:
    virtual ~ReadableFile() = default;
    // The size found when the file was opened; reading never goes beyond it.
    virtual std::uint64_t size() const = 0;
    // The bytes not read yet, within `size()`.
    virtual std::uint64_t remaining() const = 0;
    // Reads up to `buffer.size()` bytes into the start of the buffer and says how many: fewer
    // only at the end of the checked size. Large files are read this way into a reused buffer.
    virtual std::size_t readInto(std::span<std::uint8_t> buffer) = 0;

    // Reads up to `count` bytes into a new buffer: fewer only at the end of the checked size.
    Bytes read(std::size_t count) {
        Bytes bytes(static_cast<std::size_t>(std::min<std::uint64_t>(count, remaining())));
        bytes.resize(readInto(bytes));
        return bytes;
    }
    // Reads up to `count` more bytes onto the end of `bytes` through one reused piece, so that a
    // large buffer reserved beforehand (reservedBytes) is filled once and never zero-filled first.
    void readOnto(Bytes& bytes, std::uint64_t count);
    // The bytes not read yet, in one buffer of their size reserved at once and filled by readOnto.
    Bytes readRemaining();
    // The bytes not read yet, all at once and shared. This reads them into a buffer; a file
    // system may instead map them read-only, which copies nothing and touches only what is used.
    // A mapped file must not shrink while its bytes are in use (a job file in a private folder).
    virtual SharedBytes readShared() { return SharedBytes(readRemaining()); }
};

// One entry of a folder, with the size and content modification date of the entry itself (a
// symbolic link is not followed); either is absent when it could not be read.
struct FolderEntry {
    std::string name;
    std::optional<std::uint64_t> size;
    std::optional<Date> modified;
};

// The item at a path is a symbolic link, is not a regular file, or is larger than allowed.
class UnsafeFileError : public std::runtime_error {
public:
    UnsafeFileError() : std::runtime_error("The file is not a regular file of a safe size.") {}
};

// The few file operations storage needs, each in its safe form. Platform failures are thrown as
// std::system_error carrying the error number; no sentence names a path.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Creates a new file with mode 0600 for writing. Never opens an existing file and never
    // follows a symbolic link: anything already at the path is an error.
    virtual std::unique_ptr<WritableFile> createNew(const std::filesystem::path& path) = 0;

    // Opens a regular file of at most `maximumSize` bytes for reading without following a link at
    // the path and without blocking on a FIFO or device; the type and size are checked on the
    // open descriptor, so nothing swapped in after a check is read. Anything else is an
    // UnsafeFileError.
    virtual std::unique_ptr<ReadableFile> openRegular(const std::filesystem::path& path,
                                                      std::uint64_t maximumSize) = 0;

    // Replaces `to` with `from` in one atomic step.
    virtual void rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;

    // Flushes a folder's entries (a created or renamed file) to stable storage.
    virtual void syncFolder(const std::filesystem::path& folder) = 0;

    // Deletes a file (a symbolic link itself, never its target).
    virtual void remove(const std::filesystem::path& path) = 0;

    // The entries of a folder, hidden ones included, without recursion, in the order the system
    // lists them.
    virtual std::vector<FolderEntry> list(const std::filesystem::path& folder) = 0;

    // Creates the folder and any missing parent folders, each with mode 0700. An existing folder
    // is kept as it is; anything else in the way is an error.
    virtual void createFolders(const std::filesystem::path& folder) = 0;

    // The POSIX file system of this computer.
    static FileSystem& real();
};

} // namespace pelorin
