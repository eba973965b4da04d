#pragma once

#include "core/pdf/PageContent.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace pelorin::engine {

// Which link's rectangle a piece of text lies under, so that a link's tag can hold the text a
// reader sees as the link (ISO 32000-1 14.8.4.4.2).
//
// Text lies under a link when its vertical middle is inside the link's rectangle and the
// rectangle covers at least half of its width; of several such links, the one that covers most
// of it. The link rectangles of real documents frame their text loosely (a point or two around
// it, or the whole line's height), so neither test asks for the text to lie wholly inside. Text
// also lies under a link that covers only its end when all it shows before that end is a leader
// (dots or rules) and the end is a word or number: a contents line that draws its leader and
// page number in one piece, with the link on the number.
struct LinkAreas {
    // The index into `links` of the link the text `text` in `box` lies under; none when it lies
    // under none.
    static std::optional<std::size_t> under(const PageRect& box, std::string_view text,
                                            const std::vector<PageRect>& links);
};

} // namespace pelorin::engine
