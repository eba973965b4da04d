/*
 * Sorts the glyphs of a page once by centre height, then answers each rectangle by a binary search
 * for its band, a test of each centre in it and a join into lines.
 */
#include "core/pdf/PageTextIndex.h"

#include "core/pdf/PageText.h"
#include "core/pdf/TextLines.h"

#include <algorithm>
#include <cmath>

namespace pelorin {

PageTextIndex::PageTextIndex(PageContent content) : content_(std::move(content)) {
    byHeight_.reserve(content_.glyphs.size());
    for (std::size_t glyph = 0; glyph < content_.glyphs.size(); ++glyph) {
        const auto& box = content_.glyphs[glyph].box;
        const double y = (box.y0 + box.y1) / 2;
        // A NaN would break the ordering that the sort and the binary search depend on.
        if (!std::isnan(y)) {
            byHeight_.emplace_back(y, glyph);
        }
    }
    std::ranges::sort(byHeight_);
}

std::string PageTextIndex::inRectangle(const PageRect& area) const {
    if (std::isnan(area.y0) || std::isnan(area.y1)) {
        return {};
    }
    std::vector<std::size_t> band;
    // With centres at 95, 104, 118 and 130, an area from 100 to 120 yields the middle two;
    // inside() then checks x.
    for (auto entry = std::ranges::lower_bound(byHeight_, area.y0, {},
                                               &std::pair<double, std::size_t>::first);
         entry != byHeight_.end() && entry->first <= area.y1; ++entry) {
        band.push_back(entry->second);
    }
    std::ranges::sort(band); // drawing order
    return joinLines(PageText::join(content_, PageText::inside(content_, band, area)));
}

} // namespace pelorin
