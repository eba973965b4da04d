#include "core/evidence/PersonConformanceStatement.h"

#include "core/base/TextEquality.h"

namespace pelorin {

PersonConformanceStatement PersonConformanceStatement::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("text"), reader.required<std::string>("person"),
            reader.required<std::string>("outputSHA256"), reader.required<Date>("recordedAt")};
}

json::OrderedValue PersonConformanceStatement::toJson() const {
    return json::ObjectWriter()
        .add("text", text)
        .add("person", person)
        .add("outputSHA256", outputSHA256)
        .add("recordedAt", recordedAt)
        .take();
}

bool operator==(const PersonConformanceStatement& a, const PersonConformanceStatement& b) {
    return TextEquality::equal(a.text, b.text) && TextEquality::equal(a.person, b.person) &&
           a.outputSHA256 == b.outputSHA256 && a.recordedAt == b.recordedAt;
}

} // namespace pelorin
