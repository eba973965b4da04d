#pragma once

#include "core/pdf/PageContent.h"

#include <vector>

// Boxes of page content as the inspection reports them.
namespace pelorin::engine::PageBoxes {

// The four numbers of a `bounds` list: x0, y0, x1, y1 in the page's default user space.
inline std::vector<double> bounds(const PageRect& box) {
    return {box.x0, box.y0, box.x1, box.y1};
}

} // namespace pelorin::engine::PageBoxes
