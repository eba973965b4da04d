/*
 * Converts a role-map entry to and from JSON; whether its roles are permitted is checked in
 * `SemanticRepair`, not on reading.
 */
#include "core/model/RoleMappingEdit.h"

namespace pelorin {

RoleMappingEdit RoleMappingEdit::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("custom"), reader.required<std::string>("standard")};
}

json::OrderedValue RoleMappingEdit::toJson() const {
    return json::ObjectWriter().add("custom", custom).add("standard", standard).take();
}

} // namespace pelorin
