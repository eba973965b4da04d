#include "core/pdf/AppearancePageSource.h"

#include "core/base/LocalError.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PDFError.h"
#include "core/pdf/PageFrame.h"
#include "core/pdf/PageRenderer.h"
#include "core/pdf/PngEncoder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

namespace pelorin {
namespace {

constexpr double longestEdge = 1600;
constexpr double maximumScale = 2;

// The bitmap side for a page side at `scale`: whole pixels, rounded up, at least one.
double pixels(double side, double scale) {
    return std::max(1.0, std::ceil(side * scale));
}

class AppearanceDocumentSource final : public AppearanceDocument {
public:
    explicit AppearanceDocumentSource(std::unique_ptr<PDFDocument> document)
        : document_(std::move(document)) {}

    std::size_t pageCount() override { return document_->pageCount(); }

    AppearanceRaster raster(std::size_t pageIndex) override {
        try {
            return rendered(pageIndex);
        } catch (const PDFError&) {
            throw LocalError::message("A PDF page could not be rendered for comparison.");
        } catch (const std::bad_alloc&) {
            throw LocalError::message("There is not enough memory for visual comparison.");
        }
    }

private:
    AppearanceRaster rendered(std::size_t pageIndex) {
        const PageFrame frame = PageFrame::of(*document_, pageIndex);
        const double width = frame.displayWidth();
        const double height = frame.displayHeight();
        const double larger = std::max(width, height);
        if (!std::isfinite(width) || !std::isfinite(height) || std::min(width, height) <= 0 ||
            larger > PageFrame::maxSide) {
            throw LocalError::message("A page exceeds the visual comparison size limit.");
        }
        const double scale = std::min(longestEdge / larger, maximumScale);
        const double pixelWidth = pixels(width, scale);
        const double pixelHeight = pixels(height, scale);
        PageBitmap bitmap = PageRenderer::render(*document_, pageIndex,
                                                 {pixelWidth / width, pixelHeight / height, true});
        const PageRect& crop = frame.cropBox;
        return {std::move(bitmap.rgba),
                bitmap.width,
                bitmap.height,
                {crop.x0, crop.y0, crop.x1, crop.y1},
                frame.rotation};
    }

    std::unique_ptr<PDFDocument> document_;
};

} // namespace

std::unique_ptr<AppearanceDocument> AppearancePageSource::open(SharedBytes bytes) {
    try {
        return std::make_unique<AppearanceDocumentSource>(
            std::make_unique<PDFDocument>(std::move(bytes)));
    } catch (const PDFError&) {
        return nullptr;
    }
}

Bytes AppearancePageSource::png(const AppearanceRaster& raster) {
    try {
        return PngEncoder::encode(PageBitmap{raster.width, raster.height, raster.rgba});
    } catch (const std::exception&) {
        throw LocalError::message("The difference preview could not be encoded.");
    }
}

} // namespace pelorin
