#pragma once

#include "core/model/PDFContentItem.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::engine {

// The contents pages of a document, whose text a structure holds as a TOC of TOCI entries
// (ISO 32000-1 14.8.4.3.3).
//
// A page is a contents page when at least four of its lines of text end as contents entries do
// and the entries are at least half of its lines that hold words or leader dots. An entry ends
// with a page number, with or without leader dots before it ("1.1 Features . . . 1", "2 The
// Basics 6"), and is no index entry ("gnuplot, 12"); or it is leader dots with a page number,
// drawn apart from its title; or, among the others, it starts with a section number ("1.4 What
// is Python?"). The page numbers its entries end with lead further on down the page, where an
// index's, in the order of its terms, go back and forth (more than a quarter of them fall back).
// Page numbers alone, white space and the page furniture given are left out.
struct ContentsPages {
    static std::set<std::int64_t> find(const std::vector<PDFContentItem>& items,
                                       const std::map<std::string, std::string>& furniture);

    // Text that reads as a contents entry, or as the end of one (leader dots and a page number).
    static bool entry(std::string_view text);
    // Text without words, such as a page number alone or leader dots with one: the end of the
    // entry drawn before it.
    static bool endOfEntry(std::string_view text);
};

} // namespace pelorin::engine
