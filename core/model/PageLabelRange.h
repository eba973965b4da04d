#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

// One range of page labels, from its first page up to the page before the next range. In an
// inspection it describes the labels as they are; in the edit draft a list of them replaces the
// whole page-label table.
struct PageLabelRange {
    std::int64_t page = 0; // physical page on which the range begins
    // Numbering style: "D" 1, 2, 3; "r" i, ii, iii; "R" I, II, III; "a" a, b, c; "A" A, B, C;
    // empty for the prefix alone without a number.
    std::string style;
    std::string prefix;     // put before the number; empty for none
    std::int64_t start = 0; // number of the range's first page

    // A range is identified by the page it begins on.
    std::int64_t id() const { return page; }

    // Checks a whole page-label table for a document of `pages` pages: at most one range per page,
    // the first on page 1, pages strictly increasing, a known style, a start number from 1 to
    // 1,000,000 and a prefix of at most 120 characters. Throws LocalError at the first failure; an
    // empty table is always valid.
    static void validate(const std::vector<PageLabelRange>& ranges, std::int64_t pages);

    static PageLabelRange fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // The style is a code and compares exactly; the prefix compares by canonical equivalence.
    bool operator==(const PageLabelRange& other) const;
};

} // namespace pelorin
