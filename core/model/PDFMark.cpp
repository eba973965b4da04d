#include "core/model/PDFMark.h"

#include "core/base/TextEquality.h"
#include "core/json/ObjectText.h"

namespace pelorin {

PDFMark PDFMark::fromJson(const json::ObjectReader& reader) {
    return {reader.optional<std::int64_t>("page"), reader.required<std::string>("kind"),
            reader.required<std::string>("text"), reader.optional<std::vector<double>>("bounds"),
            reader.optional<std::string>("ref")};
}

json::OrderedValue PDFMark::toJson() const {
    json::ObjectWriter writer;
    return addMembers(writer).take();
}

void PDFMark::appendJson(std::string& out) const {
    json::ObjectText writer(out);
    addMembers(writer).close();
}

bool PDFMark::operator==(const PDFMark& other) const {
    return page == other.page && kind == other.kind && TextEquality::equal(text, other.text) &&
           bounds == other.bounds && ref == other.ref;
}

} // namespace pelorin
