#include "Pelorin/ui/widgets/canvas/CanvasDocument.h"

#include "Pelorin/ui/widgets/canvas/PageImageRenderer.h"

namespace pelorin {

CanvasDocument::CanvasDocument(SharedBytes bytes, std::vector<PageFrame> frames)
    : bytes_(std::move(bytes)), serial_(PageImageRenderer::nextDocument()),
      frames_(std::move(frames)) {}

} // namespace pelorin
