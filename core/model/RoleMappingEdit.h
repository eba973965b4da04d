#pragma once

#include "core/json/Json.h"

#include <string>
#include <vector>

namespace pelorin {

// One entry of the document's role map: a custom structure role mapped to a standard role.
struct RoleMappingEdit {
    std::string custom;
    std::string standard;

    // An entry is identified by its custom role.
    const std::string& id() const { return custom; }

    // The 49 roles a custom role may be mapped to, in code-point order: the tag roles of a
    // structure plan without "Artifact", plus the further standard structure types of PDF 1.7
    // (ISO 32000-1, 14.8.4) that a plan does not offer.
    static const std::vector<std::string>& standardRoles();

    static RoleMappingEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const RoleMappingEdit&) const = default; // role names compare exactly
};

} // namespace pelorin
