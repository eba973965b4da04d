#pragma once

#include "core/json/Json.h"

#include <string>
#include <vector>

namespace pelorin {

struct PDFInspection;

// A new colour for one colour-setting instruction of the page content.
struct ColorEdit {
    std::string id;    // PDFColorInstruction.id of the instruction
    std::string color; // "#" and six hexadecimal digits, kept exactly as written

    // Checks the draft's whole list of colour edits against the PDF's colour instructions: at
    // most 1000 edits, each naming a different reported instruction, each colour "#RRGGBB".
    // Throws LocalError at the first failure; an empty list is always valid.
    static void validate(const std::vector<ColorEdit>& edits, const PDFInspection& inspection);

    static ColorEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const ColorEdit&) const = default; // the id and the colour code compare exactly
};

} // namespace pelorin
