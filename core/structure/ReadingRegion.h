#pragma once

#include "core/structure/ReadingOverlayEntry.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

// A point in the coordinates of a PDF page.
struct PagePoint {
    double x = 0;
    double y = 0;
};

// An axis-aligned rectangle in page coordinates: an origin and a size.
struct PageRectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return std::min(x, x + width); }
    double maxX() const { return std::max(x, x + width); }
    double minY() const { return std::min(y, y + height); }
    double maxY() const { return std::max(y, y + height); }
    // A point on the right or top edge lies outside.
    bool contains(const PagePoint& point) const {
        return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
    }

    bool operator==(const PageRectangle&) const = default;
};

// A range of a page's text counted in UTF-16 code units.
struct TextRange {
    std::int64_t location = 0;
    std::int64_t length = 0;

    std::int64_t end() const { return location + length; }

    auto operator<=>(const TextRange&) const = default;
};

// Where one overlay entry lies on one page: its rectangles, clipped to the page, never none.
struct ReadingRegion {
    ReadingOverlayEntry entry;
    std::vector<PageRectangle> rects;

    const std::string& id() const { return entry.id; }

    bool operator==(const ReadingRegion&) const = default;
};

} // namespace pelorin
