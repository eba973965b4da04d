#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// One row of the structure preview: what one tag exposes, in the words of the preview.
struct StructurePreviewRow {
    std::string id;            // the tag's id
    std::int64_t position = 0; // 1 for the first row, then consecutive
    std::optional<std::int64_t> page;
    std::string role;    // the role name read for the tag
    std::string content; // the text read for the tag; may be empty
    std::vector<std::string> details;
    std::vector<std::string> warnings;

    // The role and the content, each when not empty, then every detail, joined with ", ".
    // Warnings are not announced.
    std::string announcement() const;

    bool operator==(const StructurePreviewRow&) const = default;
};

} // namespace pelorin
