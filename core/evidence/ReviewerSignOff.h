#pragma once

#include "core/base/Date.h"
#include "core/base/Uuid.h"
#include "core/json/Json.h"

#include <string>
#include <string_view>

namespace pelorin {

struct ValidationEvidence;

// A named person's sign-off of one exact checked output. It records the reviewer's assessment of
// the file identified by its SHA-256 and certifies nothing. Limits apply only when a sign-off is
// created; a stored one reads back as it is.
struct ReviewerSignOff {
    // Identity in lists; the only field that may change after creation.
    Uuid id;
    // Lowercase hexadecimal SHA-256 of the output that was signed off.
    std::string outputSHA256;
    std::string reviewer;
    std::string role;
    // Free notes, stored exactly as entered; may be empty.
    std::string notes;
    // Always `statementText` at signing.
    std::string statement;
    Date recordedAt;

    static constexpr std::string_view statementText =
        "I reviewed the recorded evidence for the PDF identified by this SHA-256. This records my "
        "assessment of that exact file and does not certify conformance.";

    // A sign-off of the evidence's output, recorded now with a new id. Refused with LocalError
    // unless the review gate is ready for expert sign-off (checked first), and unless the trimmed
    // reviewer and role each hold 1 to 200 user-perceived characters and the notes, kept as
    // entered, at most 10,000. Does not change the evidence: the caller appends the result.
    static ReviewerSignOff create(const ValidationEvidence& evidence, std::string_view reviewer,
                                  std::string_view role, std::string notes,
                                  const Clock& clock = SystemClock::shared());

    static ReviewerSignOff fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const ReviewerSignOff& a, const ReviewerSignOff& b);
};

} // namespace pelorin
