#pragma once

#include <cstdint>
#include <string_view>

namespace pelorin {

struct ValidationEvidence;

// Whether an expert may sign off one exact output: the machine side of that output is clean and
// every checklist item has a completing human result for it. Recomputed from the evidence
// whenever needed, never stored. Only records for the evidence's `outputSHA256` count, and among
// several for one criterion the last one in list order decides.
struct ReviewGate {
    // The validation completed and passed, and the inspection of this very output found no
    // failing check.
    bool machinePassed = false;
    // Criteria whose current result is "pass", or "not-applicable" on a criterion that allows it.
    std::int64_t completed = 0;
    // The catalogue's length minus `completed`; failed items are outstanding too.
    std::int64_t outstanding = 0;
    // Criteria whose current result is "fail".
    std::int64_t failed = 0;

    static constexpr std::string_view readyTitle =
        "Recorded checks complete \u00B7 expert sign-off needed";
    static constexpr std::string_view workRemainsTitle = "Accessibility work remains";

    // Never fails.
    static ReviewGate of(const ValidationEvidence& evidence);

    bool readyForExpertSignoff() const { return machinePassed && outstanding == 0 && failed == 0; }
    std::string_view title() const {
        return readyForExpertSignoff() ? readyTitle : workRemainsTitle;
    }

    friend bool operator==(const ReviewGate&, const ReviewGate&) = default;
};

} // namespace pelorin
