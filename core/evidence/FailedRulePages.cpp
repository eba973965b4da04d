/*
 * Keeps the result for the last evidence seen and finds the pages again when the inspection or the
 * failed rules differ from it.
 */
#include "core/evidence/FailedRulePages.h"

#include "core/evidence/ValidationEvidence.h"

namespace pelorin {

const std::vector<std::vector<std::int64_t>>&
FailedRulePages::of(const std::optional<ValidationEvidence>& evidence) {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<std::vector<std::int64_t>> none;
    if (!evidence || !evidence->machine)
        return none;
    const std::vector<ValidationRule>& rules = evidence->machine->failedRules;
    if (!inspection_ || !inspection_->sharesWith(evidence->inspection) || rules_ != rules) {
        // The pages are found before the keys below change; if this throws, the next call tries
        // again.
        pages_ = ValidationRule::pages(rules, *evidence->inspection);
        inspection_ = evidence->inspection;
        rules_ = rules;
    }
    return pages_;
}

} // namespace pelorin
