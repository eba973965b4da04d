#pragma once

#include "core/model/PDFMark.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelorin {

// One mark placed in the reading order: a mark of a numbered tag, or page content of no tag.
struct ReadingOverlayEntry {
    // The tag id, "#" and the mark's 0-based index within the tag ("h1#0"), or "untagged#" and
    // the 0-based index of the untagged mark.
    std::string id;
    std::optional<std::string> tagID;   // absent for untagged content
    std::optional<std::int64_t> number; // the tag's 1-based reading position
    std::string role;                   // the tag's role, or "Untagged"
    PDFMark mark;

    bool isUntagged() const { return !tagID; }

    bool operator==(const ReadingOverlayEntry&) const = default;
};

} // namespace pelorin
