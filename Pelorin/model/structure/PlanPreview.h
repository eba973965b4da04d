#pragma once

#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"
#include "core/structure/ReadingOverlayModel.h"
#include "core/structure/StructureText.h"

#include <memory>
#include <vector>

namespace pelorin {

// What the structure workspace derives from a plan besides its list: the draft reading preview,
// the numbered reading overlay of the pages and whether the plan validates. Worked out in one
// pass, off the GUI thread for a long document; pure, and never fails.
struct PlanPreview {
    StructureText text;
    std::shared_ptr<const ReadingOverlayModel> overlay;
    // The plan passed validation against the inspection.
    bool valid = false;

    static PlanPreview of(const std::vector<StructureItem>& plan, const PDFInspection& inspection);
};

// The plan a structure workspace starts from, with its comparable copies and its preview.
struct PlanStart {
    std::vector<StructureItem> plan;
    std::vector<StructureItem> baseline;
    PlanPreview preview;

    // The draft's plan when it holds one, else the plan made from the inspected tags (or the
    // page content of an untagged PDF) with the draft's element and order edits applied.
    static PlanStart of(const PDFInspection& inspection, const PDFEdits& edits);
};

} // namespace pelorin
