/*
 * Reads, writes and compares observations. Reading requires all six members but checks neither the
 * length of the texts nor the form of the hash.
 */
#include "core/model/AgentObservation.h"

#include "core/base/TextEquality.h"

namespace pelorin {

AgentObservation AgentObservation::fromJson(const json::ObjectReader& reader) {
    return {reader.required<Uuid>("id"),
            reader.required<Date>("date"),
            reader.required<std::string>("client"),
            reader.required<std::string>("criterionID"),
            reader.required<std::string>("outputSHA256"),
            reader.required<std::string>("notes")};
}

json::OrderedValue AgentObservation::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("date", date)
        .add("client", client)
        .add("criterionID", criterionID)
        .add("outputSHA256", outputSHA256)
        .add("notes", notes)
        .take();
}

bool operator==(const AgentObservation& a, const AgentObservation& b) {
    // The criterion and the hash are identifiers and must match byte for byte, so one digest in
    // upper and lower case counts as two; client and notes are prose and compare by canonical
    // equivalence.
    return a.id == b.id && a.date == b.date && TextEquality::equal(a.client, b.client) &&
           a.criterionID == b.criterionID && a.outputSHA256 == b.outputSHA256 &&
           TextEquality::equal(a.notes, b.notes);
}

} // namespace pelorin
