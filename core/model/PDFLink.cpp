#include "core/model/PDFLink.h"

namespace pelorin {

PDFLink PDFLink::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"), reader.required<std::int64_t>("page"),
            reader.required<std::string>("label"), reader.optional<std::int64_t>("target_page"),
            reader.optional<std::string>("target_uri")};
}

json::OrderedValue PDFLink::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("page", page)
        .add("label", label)
        .add("target_page", targetPage)
        .add("target_uri", targetURI)
        .take();
}

} // namespace pelorin
