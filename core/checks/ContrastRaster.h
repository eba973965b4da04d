#pragma once

#include "core/checks/ColorCounter.h"
#include "core/checks/ContrastPages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// What one line or shape looks like on the rendered page.
struct ContrastSample {
    std::string foreground; // "#RRGGBB"
    std::string background;
    double ratio = 1;
    bool complex = false; // the surrounding is too mixed to judge
};

// Pixels [column0, column1) x [row0, row1) of a bitmap; never empty, always inside it.
struct PixelBox {
    int column0 = 0;
    int column1 = 0;
    int row0 = 0;
    int row1 = 0;

    int columns() const { return column1 - column0; }
    int rows() const { return row1 - row0; }

    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// A rendered page read by the contrast measurements. Only reads the bitmap, so several threads
// may sample one raster at once.
class ContrastRaster {
public:
    // Pixels per point for a displayed page of this size: at most 4, and at most 4,800 pixels on
    // the longer side; nothing for a page with no area or a side over 14,400 points.
    static std::optional<double> scaleFor(double displayWidth, double displayHeight);

    // The pixels under a page box: its corners mapped through the transform, widened to whole
    // pixels and clamped to the bitmap. Nothing when the box or its mapping is not finite or
    // nothing of it lies on the bitmap, so no pixel outside the bitmap is ever read.
    static std::optional<PixelBox> pixelsUnder(const PageBox& box, const PixelTransform& transform,
                                               int width, int height);

    explicit ContrastRaster(const ContrastBitmap& bitmap);

    // The line's weakest word against the most frequent colour of its box.
    std::optional<ContrastSample> sample(const PageBox& box) const;
    // The shape painted in `expected` ("#RRGGBB") against the most common colour around it.
    std::optional<ContrastSample> graphicSample(const PageBox& box,
                                                const std::string& expected) const;

    // Column ranges of the words in a box: runs of ink columns (those with a pixel other than
    // the background) whose gaps are at most 2 columns, or rows / 5 in boxes of 10 rows or more.
    std::vector<std::pair<int, int>> words(const PixelBox& box, std::uint32_t background) const;

private:
    std::uint32_t pixel(int column, int row) const;
    std::optional<PixelBox> pixelsUnder(const PageBox& box) const;

    const ContrastBitmap& bitmap_;
};

} // namespace pelorin
