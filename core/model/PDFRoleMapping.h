#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <string>

namespace pelorin {

// One custom role of the document's role map.
struct PDFRoleMapping {
    std::string custom;                   // the custom role name as used in the PDF
    std::string standard;                 // the role it maps to now
    std::int64_t uses = 0;                // how many tags use the custom role
    bool invalidStandardOverride = false; // this entry redefines a standard role

    // A mapping is identified by its custom role name.
    const std::string& id() const { return custom; }

    static PDFRoleMapping fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // Role names are codes and compare exactly.
    bool operator==(const PDFRoleMapping&) const = default;
};

} // namespace pelorin
