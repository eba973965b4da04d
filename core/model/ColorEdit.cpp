#include "core/model/ColorEdit.h"

#include "core/base/Distinct.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <set>

namespace pelorin {

void ColorEdit::validate(const std::vector<ColorEdit>& edits, const PDFInspection& inspection) {
    std::set<std::string, std::less<>> known;
    if (inspection.colors) {
        for (const auto& instruction : *inspection.colors)
            known.insert(instruction.id);
    }
    const auto sound = [&](const ColorEdit& edit) {
        return known.contains(edit.id) && Text::isHexColor(edit.color);
    };
    if (edits.size() > 1000 || !allDistinct(edits, &ColorEdit::id) ||
        !std::ranges::all_of(edits, sound)) {
        throw LocalError("Choose unique color instructions from this PDF and use six-digit colors "
                         "such as #18202B.");
    }
}

ColorEdit ColorEdit::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"), reader.required<std::string>("color")};
}

json::OrderedValue ColorEdit::toJson() const {
    return json::ObjectWriter().add("id", id).add("color", color).take();
}

} // namespace pelorin
