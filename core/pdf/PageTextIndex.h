#pragma once

#include "core/pdf/PageContent.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace pelorin {

// The text of one collected page, its glyphs ordered by the height of their centres, so that the
// text inside a rectangle is found among the glyphs of the rectangle's band alone: reading the
// text under each of the many links or shapes of a page costs what each band holds, not the
// whole page each time.
class PageTextIndex {
public:
    explicit PageTextIndex(PageContent content);

    // The text of the glyphs whose centres lie inside `area` (default user space), joined into
    // lines in drawing order, each line trimmed and the lines joined by single spaces.
    std::string inRectangle(const PageRect& area) const;

private:
    PageContent content_;
    // Centre height and glyph, lowest first; a glyph whose centre is not a number lies in no
    // rectangle and is left out.
    std::vector<std::pair<double, std::size_t>> byHeight_;
};

} // namespace pelorin
