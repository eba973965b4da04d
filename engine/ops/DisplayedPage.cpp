#include "engine/ops/DisplayedPage.h"

#include <algorithm>

namespace pelorin::engine {

std::vector<double> DisplayedPage::bounds(const PageRect& box) const {
    // toDevice puts y downwards from the top edge; the height turns it upwards again.
    const auto device = frame_.toDevice(1, 1);
    const double height = frame_.displayHeight();
    const double xs[] = {device.x(box.x0, box.y0), device.x(box.x1, box.y1)};
    const double ys[] = {height - device.y(box.x0, box.y0), height - device.y(box.x1, box.y1)};
    return {std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::max(xs[0], xs[1]),
            std::max(ys[0], ys[1])};
}

std::vector<double> DisplayedPage::boundsOnPage(const PageRect& box) const {
    const double limits[] = {frame_.displayWidth(), frame_.displayHeight()};
    std::vector<double> clipped = bounds(box);
    for (std::size_t index = 0; index < clipped.size(); ++index) {
        // Written so that a value that is not a number ends at 0.
        const double limit = limits[index % 2];
        const double value = clipped[index];
        clipped[index] = value > 0 ? (value < limit ? value : limit) : 0;
    }
    return clipped;
}

} // namespace pelorin::engine
