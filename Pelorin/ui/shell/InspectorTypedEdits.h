#pragma once

#include "Pelorin/model/panels/InspectorDraft.h"
#include "Pelorin/ui/projects/RecoveryDraft.h"
#include "Pelorin/ui/shell/TypedEdits.h"

namespace pelorin {

// The window's one inspector draft as its hooks and its recovery offer reach it: committed before
// the model opens, validates or quits, kept for recovery on every periodic cycle, and the place
// an offered record is compared with and restored to.
class InspectorTypedEdits final : public TypedEdits, public RecoveryDraft {
public:
    explicit InspectorTypedEdits(InspectorDraft& draft) : draft_(draft) {}

    void savePending(DocumentModel& editor) override;
    void autosave(DocumentModel& editor) override;
    std::vector<std::pair<std::string, std::string>>
    recoveryChanges(const TypedEditRecovery& offer, const DocumentModel& editor) const override;
    void restore(const TypedEditRecovery& offer, DocumentModel& editor) override;

private:
    InspectorDraft& draft_;
};

} // namespace pelorin
