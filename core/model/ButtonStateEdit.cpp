/*
 * Checks a list of button edits against the fields of an inspected PDF, and converts single edits
 * to and from JSON. The checks on the whole list come before the lookup of each edit, which
 * decides the message when several things are wrong.
 */
#include "core/model/ButtonStateEdit.h"

#include "core/base/Distinct.h"
#include "core/base/LocalError.h"
#include "core/model/PDFInspection.h"

#include <algorithm>

namespace pelorin {
namespace {

bool isSupported(const ButtonStateEdit& edit, const std::vector<PDFField>& fields) {
    const auto field = std::ranges::find(fields, edit.id, &PDFField::id);
    // The order matters: the end iterator must be ruled out before the field is read, and the
    // states must be present before they are searched.
    return field != fields.end() && field->editable && field->buttonStates &&
           std::ranges::count(*field->buttonStates, edit.state) > 0;
}

} // namespace

void ButtonStateEdit::validate(const std::vector<ButtonStateEdit>& edits,
                               const PDFInspection& inspection) {
    // Exactly 1000 edits pass and 1001 fail; a repeated id fails even when both edits ask for the
    // same state.
    if (edits.size() > 1000 || !allDistinct(edits, &ButtonStateEdit::id))
        throw LocalError("Choose each existing button field once.");
    for (const auto& edit : edits) {
        if (!isSupported(edit, inspection.forms))
            throw LocalError("Choose a state supported by the existing checkbox or radio group.");
    }
}

ButtonStateEdit ButtonStateEdit::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"), reader.required<std::string>("state")};
}

json::OrderedValue ButtonStateEdit::toJson() const {
    return json::ObjectWriter().add("id", id).add("state", state).take();
}

} // namespace pelorin
