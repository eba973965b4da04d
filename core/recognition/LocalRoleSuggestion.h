#pragma once

#include "core/json/Json.h"

#include <string>

namespace pelorin {

// One role change proposed by the local language model for one element of a structure plan. It is
// untrusted machine output: LocalSuggestions::applying checks it before a reviewer sees it.
struct LocalRoleSuggestion {
    std::string elementID; // StructureItem.id of the element
    std::string role;      // the proposed role
    std::string reason;    // the model's short explanation, shown to the reviewer

    // An object with exactly the required text keys "elementID", "role" and "reason".
    static LocalRoleSuggestion fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const LocalRoleSuggestion&) const = default;
};

} // namespace pelorin
