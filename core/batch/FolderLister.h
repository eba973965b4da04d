#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// One item of a folder listing with the facts of the item itself (a symbolic link is described,
// not followed), read together with the listing.
struct ListedItem {
    enum class Kind { directory, regularFile, symbolicLink, other };

    std::string name;
    std::optional<Kind> kind;          // absent when the item's facts could not be read
    std::optional<std::uint64_t> size; // absent when the item's facts could not be read
};

// Lists one folder without recursion. Every item is returned, hidden ones included, in the order
// the system gives them; a folder that cannot be opened or read throws std::system_error.
class FolderLister {
public:
    virtual ~FolderLister() = default;
    virtual std::vector<ListedItem> list(const std::filesystem::path& folder) = 0;

    // readdir over the open folder and fstatat without following links for each item.
    static FolderLister& real();
};

} // namespace pelorin
