#pragma once

#include "core/json/Json.h"

#include <string>
#include <vector>

namespace pelorin {

struct PDFInspection;

// The state an existing checkbox or radio group is to be set to.
struct ButtonStateEdit {
    std::string id;    // PDFField.id of the button field
    std::string state; // one of the field's button states, a PDF name

    // Checks the draft's whole list of button states: at most 1000 edits, one per field, each
    // naming an editable button field of the PDF and one of the states it supports. Throws
    // LocalError at the first failure; an empty list is always valid.
    static void validate(const std::vector<ButtonStateEdit>& edits,
                         const PDFInspection& inspection);

    static ButtonStateEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const ButtonStateEdit&) const = default; // both are names: exact comparison
};

} // namespace pelorin
