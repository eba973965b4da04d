#pragma once

#include "core/base/Bytes.h"
#include "core/storage/FileSystem.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace pelorin {

// Writes the next version of a file beside it and moves it over the old one with one rename, so
// a reader sees either the old or the new complete file, never a part. The temporary file (a full
// stop, a new UUID and ".saving") is created exclusively, without following links, with mode 0600
// from the start; a replacement that does not commit deletes it again.
class FileReplacement {
public:
    // The rename onto the destination failed; the destination is as it was.
    class RenameFailed : public std::system_error {
    public:
        using std::system_error::system_error;
    };

    // Creates the temporary file in the destination's folder; fails with the platform's error.
    FileReplacement(FileSystem& fileSystem, std::filesystem::path destination);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(ByteView bytes);

    // Synchronises and closes the temporary file, renames it onto the destination and
    // synchronises the folder. Until the rename, any failure leaves the destination as it was
    // and removes the temporary file; a failing folder synchronisation after the rename is
    // reported too, since the new version may not yet be durable.
    void commit();

    static constexpr const char* suffix = ".saving";

private:
    FileSystem& fileSystem_;
    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    std::unique_ptr<WritableFile> file_;
    bool renamed_ = false;
};

} // namespace pelorin
