#pragma once

#include "Pelorin/model/StructureSheetCallbacks.h"
#include "Pelorin/ui/LaterVersionSheet.h"
#include "core/base/Bytes.h"
#include "core/base/Shared.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"
#include "core/model/TaggingNote.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pelorin {

// The sheet that drafts a structure with the engine's layout tagger and shows the proposal,
// built with the original PDF, its inspection, whether accepting replaces a structure plan the
// draft already holds, whether editing is open and `accept`.
class TaggingProposalView final : public LaterVersionSheet {
    Q_OBJECT

public:
    // Takes the accepted plan and the tagger's notes by element id; never fails.
    using Accept = std::function<void(std::vector<StructureItem> plan,
                                      std::map<std::string, TaggingNote> notes)>;

    TaggingProposalView(SharedBytes data, Shared<PDFInspection> inspection, bool replacesDraft,
                        EditingAllowed canEdit, Accept accept, QWidget* parent = nullptr);
};

} // namespace pelorin
