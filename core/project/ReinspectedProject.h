#pragma once

#include "core/project/LocalProject.h"
#include "core/structure/PlanCarryOver.h"

#include <optional>
#include <string>

namespace pelorin {

struct PDFInspection;

// A project given a fresh inspection of its PDF by another version of the engine, with every
// draft it keeps (the current one, the undo and redo history, the checkpoints and a set-aside
// result's) carried over to the fresh reading of the page content (PlanCarryOver), and what that
// changed in the current draft's plan. Carrying over re-expresses a draft on the new items and
// counts no change: the revision, the history and the checked output stay as they are.
struct ReinspectedProject {
    LocalProject project;
    PlanCarryOver::Changes changes;

    // What carrying over changed, for the person; none when the current plan stayed as it was.
    std::optional<std::string> notice() const;

    // Checks nothing: the caller holds the carried draft to the checks of an edit.
    static ReinspectedProject of(LocalProject project, PDFInspection fresh);
};

} // namespace pelorin
