#pragma once

#include "core/json/Json.h"
#include "core/model/RecoveredUnicode.h"
#include "core/model/UnicodeMapping.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The engine's facts on one font resource. Unicode map edits and font embedding name it by `id`.
struct PDFFont {
    std::string id;
    std::string name;
    std::string subtype; // the font's type as the PDF gives it
    bool embedded = false;
    std::string encoding;            // as the engine names it
    std::vector<std::int64_t> pages; // pages that use the font
    bool editable = false;           // the engine can repair the font's Unicode mapping
    std::string reason;              // the engine's explanation of the font's state
    // The character codes with their present Unicode text (empty when unresolved).
    std::vector<UnicodeMapping> codes;
    std::optional<bool> hasUnicodeMap;
    std::optional<std::vector<RecoveredUnicode>> recovery; // proposals for character codes
    std::optional<std::string> recoveryReason;             // why no proposals are given
    std::optional<bool> embeddable;                        // the engine can embed the font
    std::optional<std::string> embedReason;                // why it cannot be embedded

    static PDFFont fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
};

} // namespace pelorin
