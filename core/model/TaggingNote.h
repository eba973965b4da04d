#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelorin {

// The engine's reason for one element of a proposed structure plan.
struct TaggingNote {
    std::string confidence; // the engine's confidence level, such as "high"
    std::string reason;     // the visible reason for the element
    bool flagged = false;   // the element needs the user's attention
    std::optional<std::int64_t> page;

    // The confidence with its first character upper-cased, then " confidence": "High confidence".
    std::string label() const;

    static TaggingNote fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const TaggingNote& other) const;
};

} // namespace pelorin
