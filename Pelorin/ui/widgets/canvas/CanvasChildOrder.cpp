#include "Pelorin/ui/widgets/canvas/CanvasChildOrder.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pelorin {

namespace {

// A link gives a region that lies within its box (text drawn under a link reaches a little past
// it) and fills at least half of it, so that a link around a whole figure or page does not take
// the place of every region in it.
constexpr double withinShare = 0.9;
constexpr double fillingShare = 0.5;
// Regions a link overlaps by at least this share of its largest overlap count as holding it.
constexpr double nearlyAsMuch = 0.9;

double area(const PageRectangle& box) {
    return (box.maxX() - box.minX()) * (box.maxY() - box.minY());
}

double overlap(const PageRect& link, const PageRectangle& box) {
    const double width = std::min(std::max(link.x0, link.x1), box.maxX()) -
                         std::max(std::min(link.x0, link.x1), box.minX());
    const double height = std::min(std::max(link.y0, link.y1), box.maxY()) -
                          std::max(std::min(link.y0, link.y1), box.minY());
    return width > 0 && height > 0 ? width * height : 0;
}

double overlap(const PageRect& link, const std::vector<PageRectangle>& boxes) {
    double total = 0;
    for (const PageRectangle& box : boxes)
        total += overlap(link, box);
    return total;
}

double area(const PageRect& link) {
    return std::abs(link.x1 - link.x0) * std::abs(link.y1 - link.y0);
}

double area(const std::vector<PageRectangle>& boxes) {
    double total = 0;
    for (const PageRectangle& box : boxes)
        total += area(box);
    return total;
}

// The link that gives a region: the first that holds it and that it fills.
std::optional<std::size_t> givenBy(const std::vector<PageRectangle>& boxes,
                                   const std::vector<PageRect>& links) {
    const double size = area(boxes);
    if (size <= 0)
        return std::nullopt;
    for (std::size_t index = 0; index < links.size(); ++index) {
        const double shared = overlap(links[index], boxes);
        if (shared >= withinShare * size && shared >= fillingShare * area(links[index]))
            return index;
    }
    return std::nullopt;
}

// The number of regions a link that gives none comes after.
std::size_t placeOf(const PageRect& link, const std::vector<std::vector<PageRectangle>>& regions) {
    double most = 0;
    for (const auto& boxes : regions)
        most = std::max(most, overlap(link, boxes));
    if (most > 0) {
        std::optional<std::size_t> holder;
        double smallest = 0;
        for (std::size_t index = 0; index < regions.size(); ++index) {
            if (overlap(link, regions[index]) < nearlyAsMuch * most)
                continue;
            if (const double size = area(regions[index]); !holder || size < smallest) {
                holder = index;
                smallest = size;
            }
        }
        return *holder + 1;
    }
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
    std::vector<std::optional<std::size_t>> given(regions.size());
    std::vector<bool> givesRegion(links.size(), false);
    for (std::size_t region = 0; region < regions.size(); ++region) {
        given[region] = givenBy(regions[region], links);
        if (given[region])
            givesRegion[*given[region]] = true;
    }
    std::vector<std::vector<std::size_t>> linksAfter(regions.size() + 1);
    for (std::size_t index = 0; index < links.size(); ++index) {
        if (!givesRegion[index])
            linksAfter[placeOf(links[index], regions)].push_back(index);
    }
    std::vector<CanvasChild> order;
    order.reserve(links.size() + regions.size());
    std::vector<bool> placed(links.size(), false);
    for (std::size_t place = 0; place <= regions.size(); ++place) {
        if (place > 0) {
            const std::size_t region = place - 1;
            if (!given[region])
                order.push_back({false, region});
            else if (!placed[*given[region]]) {
                placed[*given[region]] = true;
                order.push_back({true, *given[region]});
            }
        }
        for (const std::size_t link : linksAfter[place])
            order.push_back({true, link});
    }
    return order;
}

} // namespace pelorin
