#include "core/model/PDFLink.h"

namespace pelorin {

PDFLink PDFLink::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"), reader.required<std::int64_t>("page"),
            reader.required<std::string>("label")};
}

json::OrderedValue PDFLink::toJson() const {
    return json::ObjectWriter().add("id", id).add("page", page).add("label", label).take();
}

} // namespace pelorin
