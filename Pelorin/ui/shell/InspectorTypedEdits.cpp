#include "Pelorin/ui/shell/InspectorTypedEdits.h"

#include "Pelorin/model/document/DocumentModel.h"

namespace pelorin {

void InspectorTypedEdits::savePending(DocumentModel& editor) {
    draft_.savePending(editor);
}

void InspectorTypedEdits::autosave(DocumentModel& editor) {
    draft_.autosave(editor);
}

std::vector<std::pair<std::string, std::string>>
InspectorTypedEdits::recoveryChanges(const TypedEditRecovery& offer,
                                     const DocumentModel& editor) const {
    return draft_.recoveryChanges(offer, editor);
}

void InspectorTypedEdits::restore(const TypedEditRecovery& offer, DocumentModel& editor) {
    draft_.restore(offer, editor);
}

} // namespace pelorin
