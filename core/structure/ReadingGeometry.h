#pragma once

#include "core/structure/ReadingOverlayModel.h"
#include "core/structure/ReadingRegion.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace pelorin {

// Puts the reading-order overlay on a page: mark bounds become rectangles, marks without usable
// bounds are found in the page's text, and a pointer position picks the region under it. Text
// positions are UTF-16 code units of the page text; searches are literal and ignore white space.
namespace ReadingGeometry {

// The rectangle of a mark's bounds (two opposite corners, x0, y0, x1, y1, in either order):
// absent unless there are exactly four finite numbers spanning a positive width and height.
std::optional<PageRectangle> rect(const std::optional<std::vector<double>>& bounds);

// Every occurrence of `needle` in `pageText`, white space ignored on both sides, without
// overlaps, in page order. A range also covers the white space between the matched characters.
std::vector<TextRange> occurrences(std::u16string_view needle, std::u16string_view pageText);

// The range of `needle` when it occurs exactly once, overlapping occurrences counted.
std::optional<TextRange> uniqueRange(std::u16string_view needle, std::u16string_view pageText);

// The rectangles of the page text in a range, as the page canvas lays it out.
using TextRects = std::function<std::vector<PageRectangle>(const TextRange&)>;

struct PageRegions {
    std::vector<ReadingRegion> regions;
    std::int64_t unverified = 0; // entries of the page that could not be placed
};

// The regions of the model's entries on the 1-based `page`: from their bounds when usable, else
// from their text found once on the page (or placed between found neighbours when it repeats),
// clipped to `pageBounds`. An entry left without a rectangle, or located on the same text as
// another, is not placed and counts as unverified. `rects` is called only during the call.
PageRegions regions(std::int64_t page, const ReadingOverlayModel& model,
                    const PageRectangle& pageBounds, std::u16string_view pageText,
                    const TextRects& rects);

// The region under a point: the one whose containing rectangle is smallest; absent when none
// holds the point or when regions of different tags tie.
std::optional<ReadingRegion> hit(const PagePoint& point, const std::vector<ReadingRegion>& regions);

} // namespace ReadingGeometry

} // namespace pelorin
