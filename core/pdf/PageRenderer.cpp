/*
 * Renders one page to opaque RGBA through poppler's Splash device. The size is checked first from
 * the PageFrame and the scales, before a renderer is set up or a bitmap allocated. The renderer is
 * created on the first page and kept in the document's engines, so later pages reuse it. Its
 * bitmap is then copied into a PageBitmap that the caller owns.
 */
#include "core/pdf/PageRenderer.h"

#include "core/pdf/PDFDocument.h"
#include "core/pdf/PDFError.h"
#include "core/pdf/PageFrame.h"
#include "core/pdf/internal/DocumentEngines.h"
#include "core/pdf/internal/InterpreterPage.h"
#include "core/pdf/internal/PageFailure.h"

#include <Page.h>
#include <SplashOutputDev.h>
#include <splash/SplashBitmap.h>

#include <cmath>

namespace pelorin {

namespace {

constexpr const char* unrenderable = "This page could not be rendered.";

void refuse(const char* sentence) {
    throw PDFError(PDFError::Reason::damaged, sentence);
}

void checkSize(const PageFrame& frame, const RenderOptions& options) {
    if (!frame.hasUsableSize()) {
        refuse("This page has no size or is larger than a PDF page can be.");
    }
    const double width = frame.displayWidth();
    const double height = frame.displayHeight();
    const auto usable = [](double scale) { return std::isfinite(scale) && scale > 0; };
    // The scales are tested before the product is formed. Each side is rounded as the bitmap's
    // sides are, and the product is taken in double because it could exceed an int: 612 by 792
    // points at scale 2 is 1224 × 1584 = 1,938,816 pixels.
    if (!usable(options.scaleX) || !usable(options.scaleY) ||
        std::round(width * options.scaleX) * std::round(height * options.scaleY) >
            PageRenderer::maxPixels) {
        refuse("This page cannot be rendered at this size.");
    }
}

// One renderer per document, kept so that fonts are loaded once for all its pages.
SplashOutputDev& rendererOf(DocumentEngines& engines) {
    if (!engines.renderer) {
        SplashColor white{255, 255, 255};
        // The 4 is the row padding: Splash rounds the byte length of each row up to a multiple of
        // it, which toRgba has to allow for.
        engines.renderer = std::make_unique<SplashOutputDev>(splashModeRGB8, 4, false, white);
        engines.renderer->setFontAntialias(true);
        engines.renderer->setVectorAntialias(true);
        engines.renderer->setDisplayProfile(engines.displayProfile);
        engines.renderer->startDoc(engines.interpreter.get());
    }
    return *engines.renderer;
}

// Poppler asks this callback about each annotation and draws it only on true; passing no callback
// leaves the choice to poppler's own visibility rules.
bool skipAnnotation(Annot*, void*) {
    return false;
}

PageBitmap toRgba(SplashBitmap& bitmap) {
    PageBitmap result{bitmap.getWidth(), bitmap.getHeight(), {}};
    const auto width = static_cast<std::size_t>(result.width);
    result.rgba.resize(width * static_cast<std::size_t>(result.height) * 4);
    const auto* source = bitmap.getDataPtr();
    auto* target = result.rgba.data();
    for (int row = 0; row < result.height; ++row) {
        // Each row starts from getRowSize and not from where the last one ended, because of the
        // padding: 5 pixels take 15 bytes but the row occupies 16. Running on through the data
        // would shift every following row.
        const auto* pixel = source + static_cast<std::ptrdiff_t>(row) * bitmap.getRowSize();
        for (std::size_t column = 0; column < width; ++column, pixel += 3, target += 4) {
            target[0] = pixel[0];
            target[1] = pixel[1];
            target[2] = pixel[2];
            target[3] = 255;
        }
    }
    return result;
}

} // namespace

PageBitmap PageRenderer::render(PDFDocument& document, std::size_t pageIndex,
                                const RenderOptions& options) {
    if (pageIndex >= document.pageCount()) {
        throw std::out_of_range("page index beyond the document's pages");
    }
    checkSize(PageFrame::of(document, pageIndex), options);
    auto& engines = document.engines();
    return failingAs(unrenderable, [&] {
        auto& renderer = rendererOf(engines);
        // Resolutions are in dots per inch and a point is 1/72 inch, so scale 2 means 144. The
        // rotation of 0 adds nothing to the page's own /Rotate, the false and true choose the crop
        // box and clip to it, and the four -1 values ask for the whole page instead of a slice.
        interpreterPage(engines, pageIndex)
            .displaySlice(&renderer, 72 * options.scaleX, 72 * options.scaleY, 0, false, true, -1,
                          -1, -1, -1, false, nullptr, nullptr,
                          options.annotations ? nullptr : &skipAnnotation);
        // The renderer keeps ownership of this bitmap and replaces it with later pages, so its
        // pixels are copied before returning.
        auto* bitmap = renderer.getBitmap();
        if (bitmap == nullptr || bitmap->getDataPtr() == nullptr) {
            refuse(unrenderable);
        }
        return toRgba(*bitmap);
    });
}

} // namespace pelorin
