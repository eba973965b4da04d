/*
 * Turns one page of a PDF held in memory into a bounded PNG. The work runs in stages: open the
 * document, check the page number, measure the page, then draw and encode it. Failures of the
 * first three stages end as page_unavailable, those of the last as image_too_large.
 */
#include "Pelorin/model/agent/AgentPagePreview.h"

#include "core/agent/AgentFailure.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageFrame.h"
#include "core/pdf/PageRenderer.h"
#include "core/pdf/PngEncoder.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace pelorin::AgentPagePreview {

namespace {

[[noreturn]] void pageUnavailable() {
    throw AgentFailure("page_unavailable",
                       "Choose an existing page and available original/checked output.");
}

[[noreturn]] void imageTooLarge() {
    throw AgentFailure("image_too_large", "The page preview exceeded the local size limit.");
}

} // namespace

Bytes render(const SharedBytes& pdf, std::int64_t page) {
    std::optional<PDFDocument> document;
    try {
        document.emplace(pdf);
    } catch (const std::exception&) {
        pageUnavailable();
    }
    // Page 0 would pass the second test, and page - 1 would then wrap round to the largest index.
    if (page < 1 || static_cast<std::uint64_t>(page) > document->pageCount())
        pageUnavailable();
    const auto index = static_cast<std::size_t>(page - 1);
    PageFrame frame;
    try {
        frame = PageFrame::of(*document, index);
    } catch (const std::exception&) {
        pageUnavailable();
    }
    if (!frame.hasUsableSize())
        throw AgentFailure("page_unavailable", "This page cannot be rendered safely.");
    // A page 600 wide and 800 high gets scale 1200 / 800 = 1.5 and becomes 900 by 1200.
    const double scale = longerSide / std::max(frame.displayWidth(), frame.displayHeight());
    Bytes png;
    try {
        png = PngEncoder::encode(
            PageRenderer::render(*document, index, RenderOptions::atScale(scale)));
    } catch (const std::exception&) {
        imageTooLarge();
    }
    if (png.empty() || png.size() > maximumPngBytes)
        imageTooLarge();
    return png;
}

} // namespace pelorin::AgentPagePreview
