#include "core/pdf/OCRPageRenderer.h"

#include "core/base/LocalError.h"
#include "core/model/LocalTranscript.h"
#include "core/pdf/PDFError.h"
#include "core/pdf/PageFrame.h"
#include "core/pdf/internal/PageGeometry.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace pelorin::OCRPageRenderer {

double scale(const DisplaySize& size) {
    return std::min(longestEdge / std::max(size.width, size.height), maxScale);
}

PageBitmap image(PDFDocument& document, std::size_t pageIndex) {
    try {
        const auto frame = PageFrame::of(document, pageIndex);
        if (!frame.hasUsableSize()) {
            throw LocalError("A page has an invalid size.");
        }
        const double width = frame.displayWidth();
        const double height = frame.displayHeight();
        const double pixelsPerPoint = scale({width, height});
        const double pixelsAcross = std::max(1.0, std::ceil(width * pixelsPerPoint));
        const double pixelsDown = std::max(1.0, std::ceil(height * pixelsPerPoint));
        return PageRenderer::render(document, pageIndex,
                                    {pixelsAcross / width, pixelsDown / height, true});
    } catch (const std::bad_alloc&) {
        throw LocalError("There is not enough memory to recognize this page.");
    } catch (const PDFError&) {
        throw LocalError("This page could not be rendered.");
    }
}

DisplaySize displaySize(const PageRect& crop, std::int64_t rotation) {
    const PageFrame frame{crop, rotation};
    return {frame.displayWidth(), frame.displayHeight()};
}

PageRect sourceRectangle(const OCRLine& line, const PageRect& crop, std::int64_t rotation) {
    const PageFrame frame{crop, rotation};
    const double width = frame.displayWidth();
    const double height = frame.displayHeight();
    // Display points, y upward, go through the device map (y downward) back to the page.
    BoundsAccumulator toPage(frame.toDevice(1, 1).inverted());
    for (double u : {line.x * width, (line.x + line.width) * width}) {
        for (double v : {line.y * height, (line.y + line.height) * height}) {
            toPage.add(u, height - v);
        }
    }
    return toPage.box();
}

} // namespace pelorin::OCRPageRenderer
