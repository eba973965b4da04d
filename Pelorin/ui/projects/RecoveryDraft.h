#pragma once

#include "core/model/TypedEditRecovery.h"

#include <string>
#include <utility>
#include <vector>

namespace pelorin {

class DocumentModel;

// What the typed-edit recovery offer needs of the Inspector's draft: the typed changes an offer
// would bring back, and bringing them back into the Inspector.
class RecoveryDraft {
public:
    virtual ~RecoveryDraft() = default;
    // The offer's typed values against what the Inspector shows, as (field name, value) rows.
    virtual std::vector<std::pair<std::string, std::string>>
    recoveryChanges(const TypedEditRecovery& offer, const DocumentModel& editor) const = 0;
    // Puts the offer's values back into the Inspector's fields; the draft itself is unchanged.
    virtual void restore(const TypedEditRecovery& offer, DocumentModel& editor) = 0;
};

} // namespace pelorin
