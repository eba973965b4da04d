#pragma once

#include "Pelorin/ui/widgets/canvas/CanvasOverlay.h"
#include "core/base/Bytes.h"
#include "core/base/Uuid.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pelorin {

// What a canvas's owner asks it to show, rebuilt by the owner on every change.
struct CanvasContent {
    // The PDF to show; none (or bytes that are no readable PDF) shows no document.
    std::optional<SharedBytes> data;
    // Names exactly what `data` is: different bytes get a different identity.
    std::string identity;
    // The project the bytes belong to.
    std::optional<Uuid> projectId;
    // The 1-based page the owner asks for, such as the page of the selected structure element.
    std::optional<std::int64_t> page;
    // The selection that asked for `page`: a new selection asks again even for the same page.
    std::optional<std::string> selectionId;
    // The reading-order overlay's context; none without a project.
    std::shared_ptr<const ReadingOverlayContext> overlay;
    PageMarkers markers;
};

} // namespace pelorin
