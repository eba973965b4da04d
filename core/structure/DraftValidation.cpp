#include "core/structure/DraftValidation.h"

#include "core/model/SemanticRepair.h"
#include "core/structure/StructurePlan.h"

namespace pelorin::DraftValidation {

void validateValues(const PDFEdits& draft, const PDFInspection& inspection) {
    SemanticRepair::validate(draft.roleMap, std::nullopt, inspection);
    if (draft.structure)
        StructurePlan::validate(*draft.structure, inspection);
    if (draft.outline)
        OutlineEntry::validate(*draft.outline, inspection);
    if (draft.pageLabels)
        PageLabelRange::validate(*draft.pageLabels, inspection.pageCount);
    draft.validateDocument(inspection);
    NodeEdit::validate(draft.nodes);
}

void validate(const PDFEdits& draft, const PDFInspection& inspection) {
    validateValues(draft, inspection);
    SemanticRepair::validate(std::nullopt, draft.unicodeMaps, inspection);
    SemanticRepair::validateEmbedding(draft.embedFonts, inspection);
    if (draft.colors)
        ColorEdit::validate(*draft.colors, inspection);
    if (draft.newFields)
        NewFieldEdit::validate(*draft.newFields, inspection, draft.structure);
    if (draft.buttonStates)
        ButtonStateEdit::validate(*draft.buttonStates, inspection);
}

} // namespace pelorin::DraftValidation
