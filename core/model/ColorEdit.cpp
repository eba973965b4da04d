#include "core/model/ColorEdit.h"

namespace pelorin {

ColorEdit ColorEdit::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"), reader.required<std::string>("color")};
}

json::OrderedValue ColorEdit::toJson() const {
    return json::ObjectWriter().add("id", id).add("color", color).take();
}

} // namespace pelorin
