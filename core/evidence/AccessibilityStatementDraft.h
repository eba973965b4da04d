#pragma once

#include "core/base/Date.h"
#include "core/evidence/PersonConformanceStatement.h"
#include "core/json/Json.h"

#include <cstddef>
#include <optional>
#include <string>

namespace pelorin {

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

    static AccessibilityStatementDraft fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const AccessibilityStatementDraft& a,
                           const AccessibilityStatementDraft& b);
};

} // namespace pelorin
