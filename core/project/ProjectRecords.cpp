/*
 * Converts the records a project embeds to and from JSON, and stamps new derivation records with
 * the time.
 */
#include "core/project/ProjectRecords.h"

namespace pelorin {

ClearedResult ClearedResult::fromJson(const json::ObjectReader& reader) {
    // All three parts are required: a set-aside output can come back only by comparing its draft
    // with the current one, and it returns together with its evidence.
    return {reader.required<PDFEdits>("edits"), reader.required<SharedBytes>("candidate"),
            reader.required<ValidationEvidence>("evidence")};
}

json::OrderedValue ClearedResult::toJson() const {
    return json::ObjectWriter()
        .add("edits", edits)
        .add("candidate", candidate)
        .add("evidence", evidence)
        .take();
}

ProjectCheckpoint ProjectCheckpoint::fromJson(const json::ObjectReader& reader) {
    return {reader.required<Uuid>("id"), reader.required<std::string>("name"),
            reader.required<Date>("createdAt"), reader.required<PDFEdits>("edits")};
}

json::OrderedValue ProjectCheckpoint::toJson() const {
    // The whole draft is written, not a reference into the undo history, so a checkpoint outlasts
    // the history entries that get dropped.
    return json::ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("createdAt", createdAt)
        .add("edits", edits)
        .take();
}

DerivedProject DerivedProject::make(Uuid sourceProjectID, std::string sourceSHA256,
                                    std::string operation, const Clock& clock) {
    return {sourceProjectID, std::move(sourceSHA256), std::move(operation), clock.now()};
}

DerivedProject DerivedProject::fromJson(const json::ObjectReader& reader) {
    // sourceSHA256 and operation are both strings filled by position, so their order here must
    // stay that of the struct.
    return {reader.required<Uuid>("sourceProjectID"), reader.required<std::string>("sourceSHA256"),
            reader.required<std::string>("operation"), reader.required<Date>("createdAt")};
}

json::OrderedValue DerivedProject::toJson() const {
    return json::ObjectWriter()
        .add("sourceProjectID", sourceProjectID)
        .add("sourceSHA256", sourceSHA256)
        .add("operation", operation)
        .add("createdAt", createdAt)
        .take();
}

} // namespace pelorin
