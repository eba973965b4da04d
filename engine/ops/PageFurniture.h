#pragma once

#include "core/model/PDFContentItem.h"

#include <map>
#include <string>
#include <vector>

namespace pelorin::engine {

// The page furniture among a document's content items: page numbers, running headers and
// running footers, which a reader skips (ISO 32000-1 14.8.2.2, pagination artifacts).
//
// Only one-line text items of the first or last line of a page count (the items whose middle
// lies within half a line of the page's topmost or lowest text), and only those not set clearly
// larger than the body text (by 30%), as the chapter labels that open a page are. Of them:
//   - a page number alone ("7", "iv", "Page 7", "7 of 12", "- 7 -");
//   - text of the same shape (its numbers aside) at the same height on two pages or more, such as
//     "CHAPTER 1. INTRODUCTION", which varies by chapter but repeats within one;
//   - text that starts or ends with a page number ("2.3. Registering as a member 7"), or has one
//     drawn apart on its line, at a height where the first or last line of at least three pages,
//     and of a quarter of them, stands;
//   - at such a height, text on the line of furniture found so, as the section's title a running
//     header shows beside the chapter's.
struct PageFurniture {
    // The reason of each item found, by item id. `bodyTextSize`: the size the body text is set
    // in (BlockGeometry::textSize; 0 when unknown, which lets no size exclude an item).
    static std::map<std::string, std::string> find(const std::vector<PDFContentItem>& items,
                                                   double bodyTextSize);
};

} // namespace pelorin::engine
