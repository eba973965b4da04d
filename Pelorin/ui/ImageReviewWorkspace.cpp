#include "Pelorin/ui/ImageReviewWorkspace.h"

namespace pelorin {

// The review of images, text in images and formulas comes with the on-device image tools; until
// then the sheet keeps its place and its contract, and changes nothing.
ImageReviewWorkspace::ImageReviewWorkspace(SharedBytes /*data*/,
                                           std::vector<StructureItem> /*plan*/,
                                           ElementLabel /*label*/, EditingAllowed /*canEdit*/,
                                           std::function<void()> /*openOCR*/, Accept /*accept*/,
                                           QWidget* parent)
    : LaterVersionSheet("imageReview", tr("Images, text and formulas"), parent) {}

} // namespace pelorin
