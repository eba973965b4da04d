#pragma once

#include "core/pdf/PageContent.h"

#include <array>
#include <cmath>
#include <vector>

// Boxes of page content as the inspection reports them.
namespace pelorin::engine::PageBoxes {

// A coordinate to the precision a page needs: the nearest 1/1000 point (0.35 micrometres, far
// below a device pixel), so that it is written in its shortest form (464.252, not the
// 464.25199999999995 that arithmetic on the content's numbers leaves). Adding zero turns a
// rounded -0 into 0. Numbers of a trillion points or more, which no page has but a damaged file
// may give, stay as they are: scaling them by 1000 could overflow to infinity.
inline double coordinate(double value) {
    if (!(std::fabs(value) < 1e12)) {
        return value;
    }
    return std::round(value * 1000) / 1000 + 0.0;
}

// The four numbers of a `bounds` list: x0, y0, x1, y1 in the page's default user space.
inline std::vector<double> bounds(const PageRect& box) {
    return {coordinate(box.x0), coordinate(box.y0), coordinate(box.x1), coordinate(box.y1)};
}

// The same for a rectangle as an annotation's /Rect gives it.
inline std::vector<double> bounds(const std::array<double, 4>& rect) {
    return bounds(PageRect{rect[0], rect[1], rect[2], rect[3]});
}

} // namespace pelorin::engine::PageBoxes
