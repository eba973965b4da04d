#include "engine/ops/PageFurniture.h"

#include "core/base/Text.h"
#include "engine/ops/BlockGeometry.h"
#include "engine/ops/PageNumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

namespace pelorin::engine {

namespace {

constexpr double samePlace = 2;        // points between the places of repeated furniture
constexpr double largerText = 1.3;     // text size over the body text's of a heading, not furniture
constexpr std::size_t fewestPages = 3; // pages that show furniture known by its place alone

using Geometry = BlockGeometry;

long long placeOf(const PDFContentItem& item) {
    return std::llround(Geometry::middle(item) / samePlace);
}

// The pages of the sets of `pages` at `place` and the places next to it, which a rounding may
// have parted.
template <typename Key, typename Make>
std::size_t pagesNear(const std::map<Key, std::set<std::int64_t>>& pages, long long place,
                      Make key) {
    std::set<std::int64_t> near;
    for (long long p = place - 1; p <= place + 1; ++p) {
        if (const auto found = pages.find(key(p)); found != pages.end()) {
            near.insert(found->second.begin(), found->second.end());
        }
    }
    return near.size();
}

} // namespace

std::map<std::string, std::string> PageFurniture::find(const std::vector<PDFContentItem>& items,
                                                       double bodyTextSize) {
    // The middles of the topmost and the lowest text of each page.
    std::map<std::int64_t, std::pair<double, double>> ends;
    for (const auto& item : items) {
        if (item.kind != "text" || Text::trim(item.text).empty()) {
            continue;
        }
        const auto y = Geometry::middle(item);
        const auto [end, added] = ends.try_emplace(item.page, y, y);
        end->second = {std::max(end->second.first, y), std::min(end->second.second, y)};
    }
    std::vector<const PDFContentItem*> candidates;
    for (const auto& item : items) {
        const auto end = ends.find(item.page);
        if (item.kind != "text" || end == ends.end() || Geometry::lineCount(item) != 1 ||
            (bodyTextSize > 0 && Geometry::textSize(item) >= largerText * bodyTextSize)) {
            continue;
        }
        const auto y = Geometry::middle(item);
        const auto near = std::max(Geometry::height(item) / 2, samePlace);
        if (std::abs(y - end->second.first) <= near || std::abs(y - end->second.second) <= near) {
            candidates.push_back(&item);
        }
    }
    std::map<std::pair<std::string, long long>, std::set<std::int64_t>> shapes;
    std::map<long long, std::set<std::int64_t>> places;
    std::map<long long, std::set<std::int64_t>> numbered; // places of page numbers, by page
    for (const auto* item : candidates) {
        shapes[{PageNumberText::shape(item->text), placeOf(*item)}].insert(item->page);
        places[placeOf(*item)].insert(item->page);
        if (PageNumberText::pageNumber(item->text)) {
            numbered[placeOf(*item)].insert(item->page);
        }
    }
    // Whether `item`'s page has one of the items of `marked` (pages by place) on its line.
    const auto onLineWith = [](const std::map<long long, std::set<std::int64_t>>& marked,
                               const PDFContentItem& item) {
        for (long long p = placeOf(item) - 1; p <= placeOf(item) + 1; ++p) {
            if (const auto found = marked.find(p);
                found != marked.end() && found->second.contains(item.page)) {
                return true;
            }
        }
        return false;
    };
    std::map<std::string, std::string> furniture;
    for (const auto* item : candidates) {
        const auto place = placeOf(*item);
        const auto shape = PageNumberText::shape(item->text);
        const auto repeats =
            pagesNear(shapes, place, [&](long long p) { return std::make_pair(shape, p); });
        const auto sharing = pagesNear(places, place, [](long long p) { return p; });
        if (PageNumberText::pageNumber(item->text)) {
            furniture[item->id] = "A page number.";
        } else if (repeats > 1) {
            furniture[item->id] = "Repeats at the top or foot of " + std::to_string(repeats) +
                                  " pages, like a running header or footer.";
        } else if ((PageNumberText::numberAtAnEnd(item->text) || onLineWith(numbered, *item)) &&
                   sharing >= fewestPages && 4 * sharing >= ends.size()) {
            furniture[item->id] = "Stands with a page number where the top or foot line of " +
                                  std::to_string(sharing) +
                                  " pages stands, like a running header or footer.";
        }
    }
    // The other half of a running header drawn in two parts, such as the section's title on the
    // right of the chapter's.
    std::map<long long, std::set<std::int64_t>> found;
    for (const auto* item : candidates) {
        if (furniture.contains(item->id)) {
            found[placeOf(*item)].insert(item->page);
        }
    }
    for (const auto* item : candidates) {
        const auto sharing = pagesNear(places, placeOf(*item), [](long long p) { return p; });
        if (!furniture.contains(item->id) && onLineWith(found, *item) && sharing >= fewestPages &&
            4 * sharing >= ends.size()) {
            furniture[item->id] = "Stands on the line of a running header or footer, where the "
                                  "top or foot line of " +
                                  std::to_string(sharing) + " pages stands.";
        }
    }
    return furniture;
}

} // namespace pelorin::engine
