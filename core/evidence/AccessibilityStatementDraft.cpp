#include "core/evidence/AccessibilityStatementDraft.h"

#include "core/base/TextEquality.h"

namespace pelorin {

AccessibilityStatementDraft
AccessibilityStatementDraft::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("outputSHA256"),
            reader.required<std::string>("title"),
            reader.required<std::string>("organization"),
            reader.required<std::string>("contact"),
            reader.required<std::string>("scope"),
            reader.required<std::string>("knownIssues"),
            reader.required<std::string>("additionalNotes"),
            reader.optional<PersonConformanceStatement>("personStatement"),
            reader.required<Date>("createdAt")};
}

json::OrderedValue AccessibilityStatementDraft::toJson() const {
    return json::ObjectWriter()
        .add("outputSHA256", outputSHA256)
        .add("title", title)
        .add("organization", organization)
        .add("contact", contact)
        .add("scope", scope)
        .add("knownIssues", knownIssues)
        .add("additionalNotes", additionalNotes)
        .add("personStatement", personStatement)
        .add("createdAt", createdAt)
        .take();
}

bool operator==(const AccessibilityStatementDraft& a, const AccessibilityStatementDraft& b) {
    return a.outputSHA256 == b.outputSHA256 && TextEquality::equal(a.title, b.title) &&
           TextEquality::equal(a.organization, b.organization) &&
           TextEquality::equal(a.contact, b.contact) && TextEquality::equal(a.scope, b.scope) &&
           TextEquality::equal(a.knownIssues, b.knownIssues) &&
           TextEquality::equal(a.additionalNotes, b.additionalNotes) &&
           a.personStatement == b.personStatement && a.createdAt == b.createdAt;
}

} // namespace pelorin
