#pragma once

#include "core/json/Json.h"

#include <string>

namespace pelorin {

// A new colour for one colour-setting instruction of the page content.
struct ColorEdit {
    std::string id;    // PDFColorInstruction.id of the instruction
    std::string color; // "#" and six hexadecimal digits, kept exactly as written

    static ColorEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const ColorEdit&) const = default; // the id and the colour code compare exactly
};

} // namespace pelorin
