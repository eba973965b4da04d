#pragma once

#include "core/base/Date.h"
#include "core/json/Json.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin {

// A snapshot of values typed in the inspector but not yet applied to the draft, kept with the
// project so that an interrupted editing run can offer them back.
struct TypedEditRecovery {
    std::optional<std::string> nodeID;
    std::string title;
    std::string language;
    std::string role;
    std::string alt;
    std::string nodeLanguage;
    std::string actualText;
    std::string scope;
    std::int64_t rowSpan = 1;
    std::int64_t colSpan = 1;
    std::vector<std::string> headers;
    std::optional<std::string> mathml;
    Date savedAt;

    // What restoring this snapshot would change against the values shown now, as (label, value)
    // pairs in a fixed order; a field the person cleared shows "Cleared".
    std::vector<std::pair<std::string, std::string>>
    changes(const TypedEditRecovery& current) const;

    static TypedEditRecovery fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const TypedEditRecovery& a, const TypedEditRecovery& b);
};

} // namespace pelorin
