/*
 * Converts a role suggestion to and from a JSON object. Both directions use the same three keys,
 * so fromJson can read back what toJson wrote.
 */
#include "core/recognition/LocalRoleSuggestion.h"

namespace pelorin {

LocalRoleSuggestion LocalRoleSuggestion::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("elementID"), reader.required<std::string>("role"),
            reader.required<std::string>("reason")};
}

json::OrderedValue LocalRoleSuggestion::toJson() const {
    return json::ObjectWriter()
        .add("elementID", elementID)
        .add("role", role)
        .add("reason", reason)
        .take();
}

} // namespace pelorin
