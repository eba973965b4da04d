#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// A rectangle in a page's default user space (PDF points), given by two opposite corners in any
// order. Values come from the PDF and may be anything, infinities and NaN included.
struct PageBox {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;

    friend bool operator==(const PageBox&, const PageBox&) = default;
};

// The affine map from default user space onto a rendered page in pixels, origin at the top-left
// corner of the displayed page and y downward: x' = a x + c y + e, y' = b x + d y + f.
struct PixelTransform {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// One rendered page: 8-bit RGBA, rows from the top edge, 4 bytes per pixel without padding,
// filled with opaque white before the page was drawn.
struct ContrastBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    PixelTransform transform; // places page boxes on this bitmap
};

// One line of selectable text, with the look of its first character.
struct ContrastLine {
    std::string text;
    PageBox box;
    double fontSize = 0; // points
    bool bold = false;
    // The colours its painted text is filled with as the page content sets them ("#RRGGBB"),
    // each once, in the order first drawn; empty when not known.
    std::vector<std::string> fills{};
};

// What the rendered contrast checks read of a document: its pages' text lines and renderings.
// One source is used from one thread at a time.
class ContrastPages {
public:
    virtual ~ContrastPages() = default;

    virtual std::size_t pageCount() = 0;
    // The text lines of page `pageIndex` (0-based) in a stable order, which fixes line numbers.
    virtual std::vector<ContrastLine> lines(std::size_t pageIndex) = 0;
    // Page `pageIndex` as displayed (crop box, turned by its rotation) at the contrast scale
    // (ContrastRaster::scaleFor); nothing when it cannot be rendered.
    virtual std::optional<ContrastBitmap> render(std::size_t pageIndex) = 0;
    // The crop box of page `pageIndex` in default user space.
    virtual PageBox cropBox(std::size_t pageIndex) = 0;
    // The selectable text of page `pageIndex` inside `area`.
    virtual std::string textIn(std::size_t pageIndex, const PageBox& area) = 0;
};

} // namespace pelorin
