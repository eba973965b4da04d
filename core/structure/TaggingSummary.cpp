#include "core/structure/TaggingSummary.h"

namespace pelorin {

TaggingSummary TaggingSummary::fromJson(const json::ObjectReader& reader) {
    using Counts = std::map<std::string, std::int64_t>;
    return {reader.required<Counts>("roles"), reader.required<Counts>("confidence"),
            reader.required<std::int64_t>("flagged"), reader.required<std::int64_t>("elements"),
            reader.required<std::int64_t>("content_items")};
}

json::OrderedValue TaggingSummary::toJson() const {
    return json::ObjectWriter()
        .add("roles", roles)
        .add("confidence", confidence)
        .add("flagged", flagged)
        .add("elements", elements)
        .add("content_items", contentItems)
        .take();
}

} // namespace pelorin
