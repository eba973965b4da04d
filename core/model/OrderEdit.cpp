#include "core/model/OrderEdit.h"

namespace pelorin {

OrderEdit OrderEdit::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"),
            reader.required<std::vector<std::string>>("children")};
}

json::OrderedValue OrderEdit::toJson() const {
    return json::ObjectWriter().add("id", id).add("children", children).take();
}

} // namespace pelorin
