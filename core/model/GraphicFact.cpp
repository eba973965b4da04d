#include "core/model/GraphicFact.h"

namespace pelorin {

GraphicFact GraphicFact::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"),      reader.required<std::int64_t>("page"),
            reader.required<std::string>("kind"),    reader.required<std::vector<double>>("bounds"),
            reader.optional<std::string>("color"),   reader.required<bool>("rule"),
            reader.optional<std::string>("color_id")};
}

json::OrderedValue GraphicFact::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("page", page)
        .add("kind", kind)
        .add("bounds", bounds)
        .add("color", color)
        .add("rule", rule)
        .add("color_id", colorID)
        .take();
}

} // namespace pelorin
