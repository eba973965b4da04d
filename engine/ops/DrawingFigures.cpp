#include "engine/ops/DrawingFigures.h"

#include <algorithm>

namespace pelorin::engine {

namespace {

constexpr double labelMargin = 2; // points a label may reach out of its drawing's box
constexpr double labelReach = 8;  // points beside the box within which a short line is a label
constexpr std::size_t labelLength = 40; // bytes of such a line at most
constexpr double labelHeight = 24;      // points of such a line's height at most

// The text lies inside the drawing's box, or is one short line just beside it: the labels that
// stand over or under a drawing, apart from a caption further away.
bool labels(const PDFContentItem& text, const PDFContentItem& drawing) {
    const auto& a = text.bounds;
    const auto& b = drawing.bounds;
    if (!a || !b || a->size() != 4 || b->size() != 4) {
        return false;
    }
    const bool inside = (*a)[0] >= (*b)[0] - labelMargin && (*a)[1] >= (*b)[1] - labelMargin &&
                        (*a)[2] <= (*b)[2] + labelMargin && (*a)[3] <= (*b)[3] + labelMargin;
    const bool shortLine = text.text.size() <= labelLength && (*a)[3] - (*a)[1] <= labelHeight;
    const double across = std::max((*b)[0] - (*a)[2], (*a)[0] - (*b)[2]);
    const double upwards = std::max((*b)[1] - (*a)[3], (*a)[1] - (*b)[3]);
    return inside || (shortLine && across <= labelReach && upwards <= labelReach);
}

} // namespace

DrawingFigures::DrawingFigures(const std::vector<PDFContentItem>& items,
                               const std::set<std::string>& whole) {
    std::map<std::int64_t, std::vector<const PDFContentItem*>> drawings;
    for (const auto& item : items) {
        if (item.kind == "drawing") {
            figureOf_[item.id] = &item;
            if (!whole.contains(item.id)) {
                drawings[item.page].push_back(&item);
            }
        }
    }
    for (const auto& item : items) {
        if (item.kind == "drawing") {
            content_[item.id].push_back(item.id);
        } else if (item.kind == "text" && !whole.contains(item.id)) {
            for (const auto* drawing : drawings[item.page]) {
                if (labels(item, *drawing)) {
                    figureOf_[item.id] = drawing;
                    content_[drawing->id].push_back(item.id);
                    break;
                }
            }
        }
    }
}

const PDFContentItem* DrawingFigures::figureOf(const std::string& id) const {
    const auto found = figureOf_.find(id);
    return found == figureOf_.end() ? nullptr : found->second;
}

std::optional<std::vector<std::string>> DrawingFigures::take(const PDFContentItem& drawing) {
    if (!taken_.insert(drawing.id).second) {
        return std::nullopt;
    }
    return content_[drawing.id];
}

} // namespace pelorin::engine
