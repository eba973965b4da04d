#pragma once

#include "core/json/Json.h"

#include <string>

namespace pelorin {

// A new accessible label: of an existing form field (the draft's forms) or the description of an
// existing link (the draft's links).
struct LabelEdit {
    std::string id; // PDFField.id or PDFLink.id
    std::string label;

    static LabelEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // The id compares exactly, the label by canonical equivalence.
    bool operator==(const LabelEdit& other) const;
};

} // namespace pelorin
