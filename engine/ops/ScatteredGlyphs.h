#pragma once

#include "core/model/PDFContentItem.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pelorin::engine {

// Letters strewn over a page as a picture: a cover or backdrop drawn as hundreds of single
// characters, each set apart at its own place and angle, which no reader reads as words.
//
// A page counts when at least 200 of its text items hold one character each and such items are
// at least nine in ten of its text items: running text, tables and glyph charts always hold
// labels, words or numbers of several characters beside any single letters.
struct ScatteredGlyphs {
    // The ids of the single-character text items of each such page, in reading order, by page.
    static std::map<std::int64_t, std::vector<std::string>>
    find(const std::vector<PDFContentItem>& items);
};

} // namespace pelorin::engine
