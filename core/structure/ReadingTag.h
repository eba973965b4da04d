#pragma once

#include "core/model/PDFMark.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// One structure element in reading order, as the current draft leaves it, with the marked page
// content that places it on the pages. Built by `ReadingOrder::tags`; never stored.
struct ReadingTag {
    std::string id; // the node id, or the plan element's id
    std::string role;
    // The parent recorded on the node or plan element, which need not be the element the tag was
    // reached through when a child order lists it elsewhere.
    std::optional<std::string> parent;
    std::int64_t depth = 0; // in the traversal; tags reached as roots have depth 0
    std::optional<std::int64_t> page;
    std::string alt;        // empty when none
    std::string actualText; // empty when none
    std::string language;   // empty when none
    std::string scope;      // empty when none
    std::int64_t rowSpan = 1;
    std::int64_t colSpan = 1;
    std::vector<std::string> headers;
    std::vector<PDFMark> marks;
    bool edited = false; // the draft holds an edit of this element, which the tag applies

    // The non-empty texts of the marks of kind "text" (compared exactly), in mark order, joined
    // with one space; nothing is trimmed.
    std::string text() const;

    // Ids, roles, the scope and header ids compare exactly, the other texts by canonical
    // equivalence.
    bool operator==(const ReadingTag& other) const;
};

} // namespace pelorin
