/*
 * Converts one entry of the role map between its record and a JSON object with four required keys.
 * The braced return fills the members by position, so its order must follow their declaration.
 */
#include "core/model/PDFRoleMapping.h"

namespace pelorin {

PDFRoleMapping PDFRoleMapping::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("custom"), reader.required<std::string>("standard"),
            reader.required<std::int64_t>("uses"),
            reader.required<bool>("invalid_standard_override")};
}

json::OrderedValue PDFRoleMapping::toJson() const {
    return json::ObjectWriter()
        .add("custom", custom)
        .add("standard", standard)
        .add("uses", uses)
        .add("invalid_standard_override", invalidStandardOverride)
        .take();
}

} // namespace pelorin
