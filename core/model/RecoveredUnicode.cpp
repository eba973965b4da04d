/*
 * Converts a proposed character text to and from a JSON object of three required strings, filled
 * in by position in declaration order.
 */
#include "core/model/RecoveredUnicode.h"

namespace pelorin {

RecoveredUnicode RecoveredUnicode::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("code"), reader.required<std::string>("text"),
            reader.required<std::string>("source")};
}

json::OrderedValue RecoveredUnicode::toJson() const {
    return json::ObjectWriter().add("code", code).add("text", text).add("source", source).take();
}

} // namespace pelorin
