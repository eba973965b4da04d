#include "core/model/PDFColorInstruction.h"

namespace pelorin {

PDFColorInstruction PDFColorInstruction::fromJson(const json::ObjectReader& reader) {
    return {
        reader.required<std::string>("id"),    reader.required<std::vector<std::int64_t>>("pages"),
        reader.required<std::string>("usage"), reader.required<std::string>("space"),
        reader.required<std::string>("color"), reader.optional<bool>("draws_text"),
        reader.optional<bool>("approximate")};
}

json::OrderedValue PDFColorInstruction::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("pages", pages)
        .add("usage", usage)
        .add("space", space)
        .add("color", color)
        .add("draws_text", drawsText)
        .add("approximate", approximate)
        .take();
}

} // namespace pelorin
