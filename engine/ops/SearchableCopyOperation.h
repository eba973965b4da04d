#pragma once

#include "core/json/Json.h"
#include "core/pdf/PageFrame.h"
#include "engine/EngineProtocol.h"

#include <filesystem>

namespace pelorin::engine {

// The "searchable_copy" operation: "candidate.pdf" is "source.pdf" with the matching page of
// "ocr-layer.pdf" (the invisible recognised text, one page per source page, each of the source
// page's displayed size) drawn over each page as a form XObject. The reply is the inspection of
// the copy.
//
// The layer is drawn on the displayed page: its transform undoes the page's crop box offset and
// /Rotate, so that each invisible line lies on the words it was recognised from. The page's own
// content is enclosed in q ... Q so that a graphics state it leaves behind cannot move the layer.
// Nothing else of the document changes.
struct SearchableCopyOperation {
    static constexpr const char* layerName = "ocr-layer.pdf";

    static OperationResult run(const json::Value& request, const std::filesystem::path& folder);

    // The map from a layer page's space, whose crop box has its lower-left corner at (layerX,
    // layerY), to the default user space of the page with `frame`.
    static Affine layerTransform(const PageFrame& frame, double layerX, double layerY);
};

} // namespace pelorin::engine
