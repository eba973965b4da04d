#pragma once

#include "Pelorin/ui/widgets/canvas/CanvasSource.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/TagOrder.h"

#include <optional>

namespace pelorin {

// A canvas source over the page layer: frames as the renderer places pages, the text in the
// page's reading order (the tags' order on a tagged document), and the link annotations, each
// named by the text under it.
class PDFCanvasSource final : public CanvasSource {
public:
    // The CanvasOpener of the application.
    static std::unique_ptr<CanvasSource> open(const SharedBytes& bytes);

    int pageCount() override;
    PageFrame frame(int page) override;
    CanvasPageText pageText(int page) override;

private:
    explicit PDFCanvasSource(const SharedBytes& bytes) : document_(bytes) {}
    const TagOrder& tagOrder();

    PDFDocument document_;
    std::optional<TagOrder> tagOrder_; // read with the first page's text
};

} // namespace pelorin
