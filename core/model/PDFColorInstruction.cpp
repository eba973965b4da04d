#include "core/model/PDFColorInstruction.h"

#include "core/json/ObjectText.h"

namespace pelorin {

PDFColorInstruction PDFColorInstruction::fromJson(const json::ObjectReader& reader) {
    return {
        reader.required<std::string>("id"),    reader.required<std::vector<std::int64_t>>("pages"),
        reader.required<std::string>("usage"), reader.required<std::string>("space"),
        reader.required<std::string>("color"), reader.optional<bool>("draws_text"),
        reader.optional<bool>("approximate")};
}

json::OrderedValue PDFColorInstruction::toJson() const {
    json::ObjectWriter writer;
    return addMembers(writer).take();
}

void PDFColorInstruction::appendJson(std::string& out) const {
    json::ObjectText writer(out);
    addMembers(writer).close();
}

} // namespace pelorin
