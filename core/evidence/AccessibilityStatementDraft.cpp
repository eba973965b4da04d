/*
 * Builds and maintains the draft of an accessibility statement that is tied to one output file by
 * its SHA-256. create fills the wording from the review records in the evidence, by way of items
 * and knownIssuesOf. Later calls compare the stored hash with that of newer evidence, and
 * refreshed moves the draft to the new file. Reading from JSON does not check field lengths; that
 * is left to validate.
 */
#include "core/evidence/AccessibilityStatementDraft.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/base/TextEquality.h"
#include "core/evidence/ReviewCatalog.h"
#include "core/evidence/ValidationEvidence.h"

#include <algorithm>

namespace pelorin {
namespace {

// A null record means that the criterion has no current review; the item then stays open, without
// reviewer or notes.
StatementItem itemFor(const ReviewCriterion& criterion, const ReviewRecord* record) {
    StatementItem item{std::string(criterion.id), std::string(criterion.title),
                       StatementItem::State::open, std::nullopt, ""};
    if (record != nullptr) {
        item.state = StatementItem::stateOf(record->status);
        item.reviewer = record->reviewer;
        item.notes = record->notes;
    }
    return item;
}

// Failures are joined by blank lines, as in "Title A: notes", an empty line, "Title B: notes".
// Because a failed item adds at least its colon, an empty text proves that none failed, and the
// fallback sentence is used.
std::string knownIssuesOf(const std::vector<StatementItem>& items) {
    std::string text;
    for (const StatementItem& item : items) {
        if (item.state != StatementItem::State::failed)
            continue;
        text += (text.empty() ? "" : "\n\n") + item.title + ": " + item.notes;
    }
    if (!text.empty())
        return text;
    const auto open = std::count_if(items.begin(), items.end(),
                                    [](const StatementItem& item) { return item.isOpen(); });
    return "No failures have been recorded by a reviewer. " +
           Text::counted(open, "item is", "items are") +
           " still open, so this is not evidence that there are none.";
}

} // namespace

std::vector<StatementItem> AccessibilityStatementDraft::items(const ValidationEvidence& evidence) {
    std::vector<StatementItem> result;
    result.reserve(ReviewCatalog::count);
    for (const ReviewCriterion& criterion : ReviewCatalog::criteria)
        result.push_back(itemFor(criterion, evidence.currentReview(criterion.id)));
    return result;
}

// Organization, contact and additional notes start empty, and no person's statement is set:
// nothing in the evidence is used to fill them.
AccessibilityStatementDraft AccessibilityStatementDraft::create(const ValidationEvidence& evidence,
                                                                std::string_view filename,
                                                                const Clock& clock) {
    const std::string name(filename);
    AccessibilityStatementDraft draft;
    draft.outputSHA256 = evidence.outputSHA256;
    draft.title = "Accessibility statement for " + name;
    draft.scope = "This statement covers one PDF file, " + name +
                  ", identified by the SHA-256 listed below. It does not cover other documents, "
                  "later versions or the website that publishes this file.";
    draft.knownIssues = knownIssuesOf(items(evidence));
    draft.createdAt = clock.now();
    return draft;
}

bool AccessibilityStatementDraft::isCurrent(const ValidationEvidence& evidence) const {
    return outputSHA256 == evidence.outputSHA256;
}

// The hash and the person's statement must change together, or a statement made about the earlier
// file would appear to cover the new one. The known issues are not worked out again from the new
// evidence.
AccessibilityStatementDraft
AccessibilityStatementDraft::refreshed(const ValidationEvidence& evidence) const {
    AccessibilityStatementDraft copy = *this;
    if (!isCurrent(evidence)) {
        copy.personStatement.reset();
        copy.outputSHA256 = evidence.outputSHA256;
    }
    return copy;
}

void AccessibilityStatementDraft::validate() const {
    for (const std::string* field :
         {&title, &organization, &contact, &scope, &knownIssues, &additionalNotes}) {
        // Exactly 20000 characters pass and 20001 are refused. The person's statement is not
        // measured here.
        if (Text::graphemeCount(*field) > fieldLimit) {
            throw LocalError::message("Each statement field can hold up to " +
                                      std::to_string(fieldLimit) + " characters.");
        }
    }
}

AccessibilityStatementDraft
AccessibilityStatementDraft::fromJson(const json::ObjectReader& reader) {
    // The values are matched to the members by position. Most are strings, so swapping two lines,
    // or reordering the members in the header, would compile and silently mix up the fields.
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

// The keys must stay the same as those fromJson asks for, or a saved draft can no longer be read.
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

// The comparison is written by hand, so a new member has to be added here or differences in it go
// unnoticed. The wording goes through TextEquality, the hash through plain string comparison.
bool operator==(const AccessibilityStatementDraft& a, const AccessibilityStatementDraft& b) {
    return a.outputSHA256 == b.outputSHA256 && TextEquality::equal(a.title, b.title) &&
           TextEquality::equal(a.organization, b.organization) &&
           TextEquality::equal(a.contact, b.contact) && TextEquality::equal(a.scope, b.scope) &&
           TextEquality::equal(a.knownIssues, b.knownIssues) &&
           TextEquality::equal(a.additionalNotes, b.additionalNotes) &&
           a.personStatement == b.personStatement && a.createdAt == b.createdAt;
}

} // namespace pelorin
