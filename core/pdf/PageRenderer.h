#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelorin {

class PDFDocument;

// A rendered page: 8-bit RGBA, rows top-down, 4 bytes per pixel without padding, straight
// (not premultiplied) alpha, which rendering always leaves at 255 (opaque).
struct PageBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    friend bool operator==(const PageBitmap&, const PageBitmap&) = default;
};

struct RenderOptions {
    // Pixels per point across and down the displayed page (1 is 72 dpi).
    double scaleX = 1;
    double scaleY = 1;
    // Draws the annotations' normal appearances as a viewer shows them on screen (hidden and
    // no-view annotations are left out); without, only the page content.
    bool annotations = true;

    static RenderOptions atScale(double scale, bool annotations = true) {
        return {scale, scale, annotations};
    }
};

// Renders pages as a viewer displays them: the crop box, turned by the page's /Rotate, on an
// opaque white background. The bitmap is round(displayWidth × scaleX) by
// round(displayHeight × scaleY) pixels, at least 1 each; PageFrame::toDevice with the same
// scales places page coordinates on it. The same page and options give the same bytes.
struct PageRenderer {
    // Bitmaps beyond this many pixels (400 MB of RGBA) are refused.
    static constexpr double maxPixels = 100'000'000;

    // Page `pageIndex` (0-based, below document.pageCount(); throws std::out_of_range
    // otherwise). Throws PDFError when the page cannot be read, has no area or a side longer
    // than PageFrame::maxSide, the scale
    // is not positive and finite, or the bitmap would be too large.
    static PageBitmap render(PDFDocument& document, std::size_t pageIndex,
                             const RenderOptions& options = {});
};

} // namespace pelorin
