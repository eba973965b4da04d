#include "Pelorin/ui/TaggingProposalView.h"

namespace pelorin {

// The proposal comes with the layout tagging tool; until then the sheet keeps its place and its
// contract, and changes nothing.
TaggingProposalView::TaggingProposalView(SharedBytes /*data*/, Shared<PDFInspection> /*inspection*/,
                                         bool /*replacesDraft*/, EditingAllowed /*canEdit*/,
                                         Accept /*accept*/, QWidget* parent)
    : LaterVersionSheet("proposal", tr("Propose tags"), parent) {}

} // namespace pelorin
