#include "Pelorin/model/structure/PlanPreview.h"

#include "core/base/LocalError.h"
#include "core/structure/StructurePlan.h"

#include <utility>

namespace pelorin {

PlanPreview PlanPreview::of(const std::vector<StructureItem>& plan,
                            const PDFInspection& inspection) {
    bool valid = true;
    try {
        StructurePlan::validate(plan, inspection);
    } catch (const LocalError&) {
        valid = false;
    }
    StructureText text(plan, inspection);
    // With a structure plan in the edits the overlay reads the plan alone: the element and order
    // edits of the draft are already part of it.
    PDFEdits edits;
    edits.structure = plan;
    return {std::move(text), std::make_shared<const ReadingOverlayModel>(inspection, edits), valid};
}

PlanStart PlanStart::of(const PDFInspection& inspection, const PDFEdits& edits) {
    std::vector<StructureItem> plan =
        edits.structure ? *edits.structure : StructurePlan::initial(inspection, edits);
    std::vector<StructureItem> baseline;
    baseline.reserve(plan.size());
    for (const StructureItem& element : plan)
        baseline.push_back(element.comparable());
    PlanPreview preview = PlanPreview::of(plan, inspection);
    return {std::move(plan), std::move(baseline), std::move(preview)};
}

} // namespace pelorin
