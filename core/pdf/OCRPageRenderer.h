#pragma once

#include "core/pdf/PageContent.h"
#include "core/pdf/PageRenderer.h"

#include <cstddef>
#include <cstdint>

namespace pelorin {

class PDFDocument;
struct OCRLine;

// Between PDF pages and recognised text: the bitmaps text recognition reads, and the way back
// from a recognised line's box (a fraction of the displayed page, origin at its bottom-left
// corner) to page coordinates.
namespace OCRPageRenderer {

struct DisplaySize {
    double width = 0;
    double height = 0;

    friend bool operator==(const DisplaySize&, const DisplaySize&) = default;
};

// Recognition bitmaps are at most this many pixels on the longer edge, and at most this many
// pixels per point.
inline constexpr double longestEdge = 2400;
inline constexpr double maxScale = 3;

// Pixels per point of the recognition bitmap of a page of this displayed size (with area).
double scale(const DisplaySize& size);

// Page `pageIndex` as displayed (turned by its /Rotate) at the smaller of 2400 pixels on the
// longer edge and 3 pixels per point: ceil(W × scale) by ceil(H × scale) pixels on white.
// Throws LocalError: "A page has an invalid size." for a page without area or larger than a PDF
// page can be, "There is not enough memory to recognize this page." and "This page could not be
// rendered.".
PageBitmap image(PDFDocument& document, std::size_t pageIndex);

// The displayed size of a page with this crop box and rotation in degrees: width and height
// exchanged on a quarter turn (the absolute rotation modulo 180 is 90).
DisplaySize displaySize(const PageRect& crop, std::int64_t rotation);

// The rectangle in page coordinates that the line's box covers on a page with this crop box and
// rotation (any integer; one that is not a multiple of 90 counts as 0).
PageRect sourceRectangle(const OCRLine& line, const PageRect& crop, std::int64_t rotation);

} // namespace OCRPageRenderer

} // namespace pelorin
