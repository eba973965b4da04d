#include "core/model/UnicodeMapping.h"

#include "core/base/TextEquality.h"

namespace pelorin {

UnicodeMapping UnicodeMapping::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("code"), reader.required<std::string>("text")};
}

json::OrderedValue UnicodeMapping::toJson() const {
    return json::ObjectWriter().add("code", code).add("text", text).take();
}

bool UnicodeMapping::operator==(const UnicodeMapping& other) const {
    return code == other.code && TextEquality::equal(text, other.text);
}

} // namespace pelorin
