#pragma once

#include "core/json/Json.h"

#include <string>

namespace pelorin {

// The state an existing checkbox or radio group is to be set to.
struct ButtonStateEdit {
    std::string id;    // PDFField.id of the button field
    std::string state; // one of the field's button states, a PDF name

    static ButtonStateEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const ButtonStateEdit&) const = default; // both are names: exact comparison
};

} // namespace pelorin
