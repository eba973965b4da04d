#include "core/model/RoleMappingEdit.h"

#include "core/structure/StructureItem.h"

#include <algorithm>

namespace pelorin {

// Function-local statics are initialised once, safely when first reached from several threads.
const std::vector<std::string>& RoleMappingEdit::standardRoles() {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> roles;
        std::ranges::copy_if(StructureItem::roles(), std::back_inserter(roles),
                             [](const std::string& role) { return role != "Artifact"; });
        for (const char* role : {"Art", "NonStruct", "Private", "Annot", "Ruby", "RB", "RT", "RP",
                                 "Warichu", "WT", "WP"})
            roles.emplace_back(role);
        std::ranges::sort(roles); // bytewise order of UTF-8 is code-point order
        return roles;
    }();
    return table;
}

RoleMappingEdit RoleMappingEdit::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("custom"), reader.required<std::string>("standard")};
}

json::OrderedValue RoleMappingEdit::toJson() const {
    return json::ObjectWriter().add("custom", custom).add("standard", standard).take();
}

} // namespace pelorin
