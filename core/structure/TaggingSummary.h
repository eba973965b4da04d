#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <map>
#include <string>

namespace pelorin {

// The engine's counts for a whole tagging proposal.
struct TaggingSummary {
    std::map<std::string, std::int64_t> roles;      // proposed elements per role
    std::map<std::string, std::int64_t> confidence; // proposed elements per confidence level
    std::int64_t flagged = 0;
    std::int64_t elements = 0;
    std::int64_t contentItems = 0; // page-content items the proposal covers

    static TaggingSummary fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const TaggingSummary&) const = default;
};

} // namespace pelorin
