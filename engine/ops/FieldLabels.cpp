#include "engine/ops/FieldLabels.h"

#include "core/base/Text.h"

#include <limits>

namespace pelorin::engine {

namespace {

constexpr double labelSlack = 2; // points a label may reach past the field's edge
constexpr double labelLine = 12; // points of one line of text between a label and its field

struct FieldBox {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};

FieldBox fieldBoxOf(const PDFContentItem& item) {
    const auto& b = item.bounds;
    return b && b->size() == 4 ? FieldBox{(*b)[0], (*b)[1], (*b)[2], (*b)[3]} : FieldBox{};
}

// How far the label lies before the field: across on the field's line, else above it; none
// (infinity) when it is no label of the field.
double labelDistance(const FieldBox& label, const FieldBox& field) {
    const double middle = (field.y0 + field.y1) / 2;
    if (label.y0 <= middle && middle <= label.y1 && label.x1 <= field.x0 + labelSlack) {
        return field.x0 - label.x1;
    }
    const double fieldHeight = field.y1 - field.y0;
    const double gap = label.y0 - field.y1;
    if (gap >= -labelSlack && gap <= 2 * fieldHeight + labelLine && label.x0 < field.x1 &&
        label.x1 > field.x0) {
        // Below any label on the field's own line.
        return 1e6 + gap;
    }
    return std::numeric_limits<double>::infinity();
}

} // namespace

FieldLabels::FieldLabels(const std::vector<PDFContentItem>& items) {
    std::map<std::int64_t, std::vector<const PDFContentItem*>> texts;
    for (const auto& item : items) {
        if (item.kind == "text" && item.bounds && !Text::trim(item.text).empty()) {
            texts[item.page].push_back(&item);
        }
    }
    for (const auto& item : items) {
        if (item.kind != "form" || !item.bounds) {
            continue;
        }
        const PDFContentItem* label = nullptr;
        double nearest = std::numeric_limits<double>::infinity();
        for (const auto* text : texts[item.page]) {
            if (const auto away = labelDistance(fieldBoxOf(*text), fieldBoxOf(item));
                away < nearest) {
                nearest = away;
                label = text;
            }
        }
        if (label != nullptr) {
            fields_[label->id].push_back(&item);
            labelled_.insert(item.id);
        }
    }
}

const std::vector<const PDFContentItem*>& FieldLabels::after(const std::string& id) const {
    static const std::vector<const PDFContentItem*> none;
    const auto found = fields_.find(id);
    return found == fields_.end() ? none : found->second;
}

} // namespace pelorin::engine
