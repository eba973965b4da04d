#pragma once

#include "core/json/Json.h"

#include <string>

namespace pelorin {

// The engine's proposal of Unicode text for one character code of a font.
struct RecoveredUnicode {
    std::string code;   // the character code the proposal is for
    std::string text;   // the proposed Unicode text
    std::string source; // where the proposal comes from, shown to the user

    // A proposal is identified by its character code.
    const std::string& id() const { return code; }

    static RecoveredUnicode fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
};

} // namespace pelorin
