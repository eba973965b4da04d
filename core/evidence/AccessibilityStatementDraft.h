#pragma once

#include "core/base/Date.h"
#include "core/evidence/PersonConformanceStatement.h"
#include "core/evidence/StatementItem.h"
#include "core/json/Json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

struct ValidationEvidence;

// An editable accessibility statement for one exact output file, prefilled only from recorded
// human review. It may carry a conformance statement that a named person makes.
struct AccessibilityStatementDraft {
    // The SHA-256 of the output file the draft was written for.
    std::string outputSHA256;
    std::string title;
    std::string organization;
    // Feedback and contact details.
    std::string contact;
    // What the statement covers.
    std::string scope;
    std::string knownIssues;
    std::string additionalNotes;
    std::optional<PersonConformanceStatement> personStatement;
    Date createdAt;

    // The most user-perceived characters each of the six wording fields may hold.
    static constexpr std::size_t fieldLimit = 20000;

    // One item per review catalogue criterion, in catalogue order, each from the current record
    // for the evidence's output.
    static std::vector<StatementItem> items(const ValidationEvidence& evidence);

    // A new draft for the evidence's output, named after `filename`, whose known issues are the
    // failures reviewers recorded (or a sentence saying how many items are still open), made now.
    static AccessibilityStatementDraft create(const ValidationEvidence& evidence,
                                              std::string_view filename,
                                              const Clock& clock = SystemClock::shared());

    // The draft was written for the evidence's output.
    bool isCurrent(const ValidationEvidence& evidence) const;
    // A copy bound to the evidence's output; when that is another output, the person's
    // statement about the earlier file is dropped. Texts and `createdAt` stay.
    AccessibilityStatementDraft refreshed(const ValidationEvidence& evidence) const;
    // Throws LocalError when a wording field holds more than `fieldLimit` user-perceived
    // characters. Called before every save; a refused draft is not stored.
    void validate() const;

    static AccessibilityStatementDraft fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const AccessibilityStatementDraft& a,
                           const AccessibilityStatementDraft& b);
};

} // namespace pelorin
