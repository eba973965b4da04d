#pragma once

#include "core/json/Json.h"

#include <string>

namespace pelorin {

// One character code of a font with its Unicode text: an entry of a Unicode map edit, and an
// element of an inspected font's codes (where the text is what the font gives the code now,
// empty when it gives none).
struct UnicodeMapping {
    std::string code; // the character code exactly as the inspection lists it
    std::string text;

    // A mapping is identified by its code.
    const std::string& id() const { return code; }

    static UnicodeMapping fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // The code compares exactly, the text by canonical equivalence.
    bool operator==(const UnicodeMapping& other) const;
};

} // namespace pelorin
