#include "core/model/ButtonStateEdit.h"

namespace pelorin {

ButtonStateEdit ButtonStateEdit::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"), reader.required<std::string>("state")};
}

json::OrderedValue ButtonStateEdit::toJson() const {
    return json::ObjectWriter().add("id", id).add("state", state).take();
}

} // namespace pelorin
