#include "core/model/Finding.h"

namespace pelorin {

Finding Finding::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"), reader.required<std::string>("title"),
            reader.required<std::string>("status"), reader.required<std::string>("detail")};
}

json::OrderedValue Finding::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("title", title)
        .add("status", status)
        .add("detail", detail)
        .take();
}

} // namespace pelorin
