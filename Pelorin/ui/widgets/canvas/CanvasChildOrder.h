#pragma once

#include "core/pdf/PageContent.h"
#include "core/structure/ReadingRegion.h"

#include <cstddef>
#include <vector>

namespace pelorin {

// One accessible child of a canvas: a link of the shown page, or a region of the reading-order
// overlay, by its index among its kind.
struct CanvasChild {
    bool link = false;
    std::size_t index = 0;

    bool operator==(const CanvasChild&) const = default;
};

// The order in which assistive technology meets a page's links and the overlay's regions (given
// in reading order, each as its boxes), each piece of the page once. A region that lies within a
// link's box and fills at least half of it (the link's annotation, the text drawn under it) is
// given by that link, which takes the place of the first such region. A link that holds no region
// comes right after the region it lies in: the one its box overlaps most, the smallest of those it
// overlaps nearly as much, so that a box around the whole page does not draw every link to its
// place. Else it comes before the first region that starts below its top, else at the end. Links
// that fall at the same place keep their own order. Boxes are in default user space.
std::vector<CanvasChild> canvasChildOrder(const std::vector<PageRect>& links,
                                          const std::vector<std::vector<PageRectangle>>& regions);

} // namespace pelorin
