#pragma once

#include "core/base/Shared.h"
#include "core/evidence/MachineValidation.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pelorin {

struct PDFInspection;
struct ValidationEvidence;

// The pages of the failed rules of one validation, worked out once for it: finding them indexes
// every tag of the checked output, too slow to repeat each time a view that shows them refreshes.
// They are found again only for other evidence: another inspection of the output (compared by
// identity, as copies of one evidence share it) or other failed rules.
class FailedRulePages {
public:
    // The pages of each failed rule of `evidence`, in the rules' order (ValidationRule::pages);
    // empty without evidence or without a validator result.
    const std::vector<std::vector<std::int64_t>>&
    of(const std::optional<ValidationEvidence>& evidence);

private:
    std::optional<Shared<PDFInspection>> inspection_;
    std::vector<ValidationRule> rules_;
    std::vector<std::vector<std::int64_t>> pages_;
};

} // namespace pelorin
