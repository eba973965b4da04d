#pragma once

#include "core/json/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// One interactive form field as the engine reports it. Label edits and button-state edits name it
// by `id`.
struct PDFField {
    std::string id;
    std::string name; // the field's name in the PDF
    // The PDF field type: "Tx" (text), "Btn" (button, check box or radio button), "Ch" (choice),
    // "Sig" (signature), or another type the engine reports.
    std::string kind;
    std::string label; // the current accessible label; empty when none
    bool editable = false;
    std::optional<std::vector<std::string>> buttonStates; // the states a button can take
    std::optional<std::string> selectedState;
    std::optional<std::string> stateIssue; // a problem with the button's states, shown to the user

    static PDFField fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
};

} // namespace pelorin
