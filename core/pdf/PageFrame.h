#pragma once

#include "core/pdf/Affine.h"
#include "core/pdf/PageContent.h"

#include <cstddef>
#include <cstdint>

namespace pelorin {

class PDFDocument;

// Where a page lies and how a viewer turns it: its crop box in default user space (as the
// renderer uses it: clipped to the media box) and its /Rotate as written (inherited through the
// page tree; 0 when absent or not an integer), which may be any integer.
struct PageFrame {
    // The longest side, in points, that a PDF page may have.
    static constexpr double maxSide = 14'400;

    PageRect cropBox;
    std::int64_t rotation = 0;

    // The frame of page `pageIndex` (0-based, below document.pageCount(); throws
    // std::out_of_range otherwise). Throws PDFError when the page cannot be read.
    static PageFrame of(PDFDocument& document, std::size_t pageIndex);

    // Clockwise quarter turns a viewer applies: the rotation reduced to 0 to 359, divided by 90;
    // 0 for a rotation that is not a multiple of 90, which viewers ignore.
    int quarterTurns() const;

    // Size of the displayed page in points: the crop box, its sides exchanged on a quarter turn.
    double displayWidth() const;
    double displayHeight() const;

    // True when the page has area and no side longer than maxSide (and no side that is not a
    // number): the pages that are rendered and given a text layer.
    bool hasUsableSize() const;

    // Maps default user space onto the displayed page in pixels, origin at its top-left corner
    // and y downward, `scaleX` and `scaleY` pixels per point across and down the displayed page.
    Affine toDevice(double scaleX, double scaleY) const;
};

} // namespace pelorin
