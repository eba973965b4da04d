#pragma once

#include "Pelorin/model/StructureSheetCallbacks.h"
#include "Pelorin/ui/LaterVersionSheet.h"
#include "core/base/Bytes.h"
#include "core/model/StructureItem.h"

#include <functional>
#include <string>
#include <vector>

namespace pelorin {

// The sheet for image descriptions, text in images and formulas, built with the original PDF,
// the workspace's plan and labels, whether editing is open, `openOCR` (the way to the text
// recognition tools, called after the sheet has closed) and `accept`.
class ImageReviewWorkspace final : public LaterVersionSheet {
    Q_OBJECT

public:
    // Takes a confirmed description for an element, or throws LocalError with the sentence the
    // sheet shows.
    using Accept = std::function<void(std::string elementID, std::string description)>;

    ImageReviewWorkspace(SharedBytes data, std::vector<StructureItem> plan, ElementLabel label,
                         EditingAllowed canEdit, std::function<void()> openOCR, Accept accept,
                         QWidget* parent = nullptr);
};

} // namespace pelorin
