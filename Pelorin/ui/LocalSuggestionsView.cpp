#include "Pelorin/ui/LocalSuggestionsView.h"

namespace pelorin {

// The suggestions themselves come with the on-device role suggestion tool; until then the sheet
// keeps its place and its contract, and changes nothing.
LocalSuggestionsView::LocalSuggestionsView(std::vector<StructureItem> /*plan*/,
                                           Shared<PDFInspection> /*inspection*/, PDFEdits /*edits*/,
                                           ElementLabel /*label*/, EditingAllowed /*canEdit*/,
                                           PlanReceiver /*apply*/, QWidget* parent)
    : LaterVersionSheet("suggestions", tr("Local review assistant"), parent) {}

} // namespace pelorin
