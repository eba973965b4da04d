#pragma once

#include "core/pdf/PageContent.h"

#include <algorithm>
#include <vector>

// Boxes of page content as the inspection reports them.
namespace pelorin::engine::PageBoxes {

inline PageRect unite(const PageRect& a, const PageRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The four numbers of a `bounds` list: x0, y0, x1, y1 in the page's default user space.
inline std::vector<double> bounds(const PageRect& box) {
    return {box.x0, box.y0, box.x1, box.y1};
}

} // namespace pelorin::engine::PageBoxes
