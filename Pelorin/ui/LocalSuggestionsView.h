#pragma once

#include "Pelorin/model/StructureSheetCallbacks.h"
#include "Pelorin/ui/LaterVersionSheet.h"
#include "core/base/Shared.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include <vector>

namespace pelorin {

// The sheet of on-device role suggestions for the workspace's plan, built with the plan, the
// document's inspection, the project's draft edits, the workspace's labels, whether editing is
// open and `apply`, which takes a plan with the accepted suggestions (and may refuse it).
class LocalSuggestionsView final : public LaterVersionSheet {
    Q_OBJECT

public:
    LocalSuggestionsView(std::vector<StructureItem> plan, Shared<PDFInspection> inspection,
                         PDFEdits edits, ElementLabel label, EditingAllowed canEdit,
                         PlanReceiver apply, QWidget* parent = nullptr);
};

} // namespace pelorin
