#pragma once

#include "core/base/Bytes.h"
#include "core/bridge/FileDescriptor.h"
#include "core/storage/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// The files the engine bridge exchanges with its child programs in a private job folder. Failures
// of the file system are thrown as std::system_error with the error number (or UnsafeFileError);
// no text names a path.
namespace pelorin::JobFiles {

// Writes `bytes` to `path` through a new file beside it and one rename, so the path never holds a
// partial file. Never follows a symbolic link.
void writeAtomically(const std::filesystem::path& path, ByteView bytes);

// As above, with the bytes written by `write` into the new file as they are made; when `write`
// throws, the new file is removed and `path` is left as it was.
void writeAtomically(const std::filesystem::path& path,
                     const std::function<void(WritableFile&)>& write);

// Creates an empty file with mode 0600 and opens it for writing, replacing an earlier file (not
// a folder) of that name.
FileDescriptor createEmpty(const std::filesystem::path& path);

// Opens an existing file for reading without following a symbolic link.
FileDescriptor openForReading(const std::filesystem::path& path);

// The size of the regular file at `path`, or 0 when there is none or it cannot be read.
std::uint64_t sizeOrZero(const std::filesystem::path& path);

// Reads the whole regular file at `path`. Its size is checked on the open file before any byte
// is read: a file larger than `maximum` is refused with LocalError(`tooLarge`). A symbolic link,
// a folder, a FIFO or a device is an UnsafeFileError, and reading never blocks.
Bytes read(const std::filesystem::path& path, std::uint64_t maximum, const std::string& tooLarge);

// As read(), the bytes mapped read-only in place of a copy (ReadableFile::readShared): for the
// large documents in a job folder, which nothing changes while a job runs.
SharedBytes readShared(const std::filesystem::path& path, std::uint64_t maximum,
                       const std::string& tooLarge);

// True when `path` is a regular file (after following links) that this process may execute.
bool isExecutableFile(const std::filesystem::path& path);

} // namespace pelorin::JobFiles
