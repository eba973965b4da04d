#pragma once

#include "core/base/Bytes.h"
#include "core/bridge/CancellationFlag.h"
#include "core/checks/AdvisoryFacts.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/model/PagePlan.h"
#include "core/model/ReviewRegions.h"
#include "core/project/LocalProject.h"
#include "core/structure/TaggingProposal.h"

#include <cstdint>
#include <utility>

namespace pelorin {

struct PDFInspection;

// The document model's way to the PDF engine. Calls block (the model runs them on its executor),
// may run at the same time, fail with LocalError and stop with CancellationError once the flag
// is cancelled.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual PDFInspection inspect(ByteView pdf, CancellationFlag& cancellation) const = 0;
    // One validation pass over the project's draft: the checked output and its evidence.
    virtual std::pair<SharedBytes, ValidationEvidence>
    prepare(const LocalProject& project, CancellationFlag& cancellation) const = 0;
    // A copy of the project's original with its reviewed recognised text as an invisible layer:
    // the new PDF and its inspection.
    virtual std::pair<SharedBytes, PDFInspection>
    searchableCopy(const LocalProject& project, CancellationFlag& cancellation) const = 0;
    // A new PDF of the project's original pages as the plan arranges them, and its inspection.
    virtual std::pair<SharedBytes, PDFInspection>
    pageCopy(const LocalProject& project, const PagePlan& plan,
             CancellationFlag& cancellation) const = 0;
    // The page layout facts of a PDF of `pages` pages for the advisory checks.
    virtual AdvisoryFacts advisoryFacts(ByteView pdf, std::int64_t pages,
                                        CancellationFlag& cancellation) const = 0;
    // The layout tagger's structure proposal for a PDF without tags.
    virtual TaggingProposal proposeTags(ByteView pdf, CancellationFlag& cancellation) const = 0;
    // The image placements and formula texts of a PDF, for the image review.
    virtual ReviewRegions reviewRegions(ByteView pdf, CancellationFlag& cancellation) const = 0;
};

} // namespace pelorin
