#pragma once

#include "core/model/PDFEdits.h"
#include "core/structure/ReadingTag.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

struct PDFInspection;

// One row of the structure navigator in the document sidebar: a tag of the document in reading
// order, with the draft applied, its indentation depth, the page to open, a short title and the
// text a search of the navigator matches against.
struct StructureRow {
    std::string id;
    std::string role; // with the draft applied
    std::int64_t depth = 0;
    std::optional<std::int64_t> page;
    std::string title; // at most 90 user-perceived characters, never empty
    std::string searchText;
    bool edited = false; // the draft holds an edit of the element

    // One row per tag of the reading order, in that order. Never fails.
    static std::vector<StructureRow> rows(const PDFInspection& inspection, const PDFEdits& edits);
    // The rows of `tags`, the reading order of `inspection` with a draft applied, in order.
    static std::vector<StructureRow> ofTags(const PDFInspection& inspection,
                                            const std::vector<ReadingTag>& tags);
    // Makes again the rows at `positions` of `rows`, the rows of `tags` (as `ofTags` made them),
    // after the tags at those positions changed.
    static void refresh(std::vector<StructureRow>& rows, const PDFInspection& inspection,
                        const std::vector<ReadingTag>& tags,
                        const std::vector<std::size_t>& positions);

    // The words shown for a role code: "Heading 3" for "H3", "Header cell" for "TH"; a code
    // without a name of its own ("Document", "Table", "Figure") is shown as it stands. Codes
    // compare exactly, so "p" stays "p".
    static std::string name(std::string_view role);

    // True for "H" followed by one user-perceived character with a numeric value in Unicode
    // ("H3", but not "H", "H10" or "Hx").
    static bool isNumberedHeading(std::string_view role);

    std::string roleName() const { return name(role); }

    bool operator==(const StructureRow&) const = default;
};

} // namespace pelorin
