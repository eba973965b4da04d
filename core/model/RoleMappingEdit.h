#pragma once

#include "core/json/Json.h"

#include <string>

namespace pelorin {

// One entry of the document's role map: a custom structure role mapped to a standard role.
struct RoleMappingEdit {
    std::string custom;
    std::string standard;

    // An entry is identified by its custom role.
    const std::string& id() const { return custom; }

    static RoleMappingEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const RoleMappingEdit&) const = default; // role names compare exactly
};

} // namespace pelorin
