#include "core/evidence/ReviewerSignOff.h"

#include "core/base/TextEquality.h"

namespace pelorin {

ReviewerSignOff ReviewerSignOff::fromJson(const json::ObjectReader& reader) {
    return {reader.required<Uuid>("id"),
            reader.required<std::string>("outputSHA256"),
            reader.required<std::string>("reviewer"),
            reader.required<std::string>("role"),
            reader.required<std::string>("notes"),
            reader.required<std::string>("statement"),
            reader.required<Date>("recordedAt")};
}

json::OrderedValue ReviewerSignOff::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("outputSHA256", outputSHA256)
        .add("reviewer", reviewer)
        .add("role", role)
        .add("notes", notes)
        .add("statement", statement)
        .add("recordedAt", recordedAt)
        .take();
}

bool operator==(const ReviewerSignOff& a, const ReviewerSignOff& b) {
    return a.id == b.id && a.outputSHA256 == b.outputSHA256 &&
           TextEquality::equal(a.reviewer, b.reviewer) && TextEquality::equal(a.role, b.role) &&
           TextEquality::equal(a.notes, b.notes) && TextEquality::equal(a.statement, b.statement) &&
           a.recordedAt == b.recordedAt;
}

} // namespace pelorin
