#include "Pelorin/ui/widgets/canvas/CanvasChildOrder.h"

#include <algorithm>
#include <optional>

namespace pelorin {

namespace {

double overlap(const PageRect& link, const PageRectangle& box) {
    const double width = std::min(std::max(link.x0, link.x1), box.maxX()) -
                         std::max(std::min(link.x0, link.x1), box.minX());
    const double height = std::min(std::max(link.y0, link.y1), box.maxY()) -
                          std::max(std::min(link.y0, link.y1), box.minY());
    return width > 0 && height > 0 ? width * height : 0;
}

// The number of regions the link comes after.
std::size_t placeOf(const PageRect& link, const std::vector<std::vector<PageRectangle>>& regions) {
    std::optional<std::size_t> inside;
    double most = 0;
    for (std::size_t index = 0; index < regions.size(); ++index) {
        for (const PageRectangle& box : regions[index]) {
            if (const double area = overlap(link, box); area > most) {
                most = area;
                inside = index;
            }
        }
    }
    if (inside)
        return *inside + 1;
    const double top = std::max(link.y0, link.y1);
    const auto below = std::find_if(regions.begin(), regions.end(), [&](const auto& boxes) {
        return !boxes.empty() && std::all_of(boxes.begin(), boxes.end(),
                                             [&](const auto& box) { return box.maxY() <= top; });
    });
    return static_cast<std::size_t>(below - regions.begin());
}

} // namespace

std::vector<CanvasChild> canvasChildOrder(const std::vector<PageRect>& links,
                                          const std::vector<std::vector<PageRectangle>>& regions) {
    std::vector<std::vector<std::size_t>> linksAfter(regions.size() + 1);
    for (std::size_t index = 0; index < links.size(); ++index)
        linksAfter[placeOf(links[index], regions)].push_back(index);
    std::vector<CanvasChild> order;
    order.reserve(links.size() + regions.size());
    for (std::size_t place = 0; place <= regions.size(); ++place) {
        if (place > 0)
            order.push_back({false, place - 1});
        for (const std::size_t link : linksAfter[place])
            order.push_back({true, link});
    }
    return order;
}

} // namespace pelorin
