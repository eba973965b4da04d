#pragma once

#include <filesystem>
#include <utility>

namespace pelorin {

// The folder the user chose for an inventory, held for as long as something works in it: the
// inventory sheet until another folder is chosen or the sheet closes, and the opening of one of
// its files until that open has finished. Linux has no scoped access to start or stop, so holding
// a grant gives no right of its own: every use reads the folder afresh and meets whatever the
// system allows at that moment (the walk lists it again, an open checks the file it reads).
class FolderGrant {
public:
    explicit FolderGrant(std::filesystem::path url) : url_(std::move(url)) {}
    FolderGrant(const FolderGrant&) = delete;
    FolderGrant& operator=(const FolderGrant&) = delete;

    const std::filesystem::path& url() const { return url_; }

private:
    std::filesystem::path url_;
};

} // namespace pelorin
