#include "Pelorin/ui/CanvasDocument.h"

#include "Pelorin/ui/PageImageRenderer.h"
#include "core/pdf/PDFError.h"

#include <climits>

namespace pelorin {

namespace {

constexpr PageFrame blankPage{{0, 0, 595, 842}, 0};

} // namespace

std::unique_ptr<CanvasDocument> CanvasDocument::open(const SharedBytes& bytes) {
    try {
        return std::unique_ptr<CanvasDocument>(new CanvasDocument(bytes));
    } catch (const PDFError&) {
        return nullptr;
    }
}

CanvasDocument::CanvasDocument(const SharedBytes& bytes)
    : document_(bytes), serial_(PageImageRenderer::nextDocument()),
      frames_(std::min<std::size_t>(document_.pageCount(), INT_MAX)) {}

const PageFrame& CanvasDocument::frame(int page) {
    std::optional<PageFrame>& frame = frames_.at(static_cast<std::size_t>(page));
    if (!frame) {
        try {
            frame = PageFrame::of(document_, static_cast<std::size_t>(page));
        } catch (const PDFError&) {
            frame = blankPage;
        }
        if (!frame->hasUsableSize())
            frame = blankPage;
    }
    return *frame;
}

} // namespace pelorin
