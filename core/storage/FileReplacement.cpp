/*
 * Builds a file's next version under a temporary name and renames it into place. The calls go in
 * one order: construct, write any number of times, commit once; `renamed_` tells the destructor
 * whether a temporary file is left to delete.
 */
#include "core/storage/FileReplacement.h"

#include "core/base/Uuid.h"

#include <exception>

namespace pelorin {

namespace {

std::filesystem::path folderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path, which stands for the current folder.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

} // namespace

// Each member is built from the one before, so their order of declaration matters.
FileReplacement::FileReplacement(FileSystem& fileSystem, std::filesystem::path destination)
    : fileSystem_(fileSystem), destination_(std::move(destination)),
      temporary_(folderOf(destination_) / ("." + Uuid::random().text() + suffix)),
      file_(fileSystem_.createNew(temporary_)) {}

FileReplacement::~FileReplacement() {
    if (renamed_)
        return;
    file_.reset(); // closes, ignoring errors
    try {
        fileSystem_.remove(temporary_);
    } catch (const std::exception&) {
        // Nothing more can be done; a leftover ".saving" file is removed by the next listing.
    }
}

void FileReplacement::write(ByteView bytes) {
    file_->write(bytes);
}

void FileReplacement::commit() {
    file_->sync();
    file_->close();
    try {
        fileSystem_.rename(temporary_, destination_);
    } catch (const std::system_error& error) {
        throw RenameFailed(error.code(), "The file could not replace its previous version");
    }
    // Set before the folder is synchronised: if that throws, the temporary name is already gone.
    renamed_ = true;
    fileSystem_.syncFolder(folderOf(destination_));
}

} // namespace pelorin
