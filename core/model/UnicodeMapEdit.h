#pragma once

#include "core/json/Json.h"
#include "core/model/UnicodeMapping.h"

#include <string>
#include <vector>

namespace pelorin {

// The Unicode map of one font: the Unicode text of each character code that gets one.
struct UnicodeMapEdit {
    std::string fontID; // PDFFont.id of the font
    std::vector<UnicodeMapping> mappings;

    static UnicodeMapEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const UnicodeMapEdit&) const = default;
};

} // namespace pelorin
