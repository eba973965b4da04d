#include "engine/ops/DrawingFigures.h"

namespace pelorin::engine {

namespace {

constexpr double labelMargin = 2; // points a label may reach out of its drawing's box

bool insideDrawing(const PDFContentItem& label, const PDFContentItem& drawing) {
    const auto& a = label.bounds;
    const auto& b = drawing.bounds;
    return a && b && a->size() == 4 && b->size() == 4 && (*a)[0] >= (*b)[0] - labelMargin &&
           (*a)[1] >= (*b)[1] - labelMargin && (*a)[2] <= (*b)[2] + labelMargin &&
           (*a)[3] <= (*b)[3] + labelMargin;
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
                if (insideDrawing(item, *drawing)) {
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
