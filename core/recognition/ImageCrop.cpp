// Cutting an image region out of its page's raster, and preparing small cut-outs for text
// recognition.
#include "core/recognition/LocalImageAnalysis.h"

#include "core/base/Finite.h"
#include "core/base/LocalError.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pelorin {

namespace {

constexpr std::size_t bytesPerPixel = 4;

std::size_t pixelOffset(int x, int y, int width) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(x)) *
           bytesPerPixel;
}

} // namespace

void LocalImageAnalysis::checkPosition(const ImageRegion& region) {
    const auto& size = region.pageSize;
    // Written so that a page size that is not a number fails the test too.
    if (region.bounds.size() != 4 || size.size() != 2 || !(size[0] > 0) || !(size[1] > 0) ||
        !allFinite(region.bounds)) {
        throw LocalError(invalidPosition);
    }
}

RecognitionImage LocalImageAnalysis::crop(const RecognitionImage& page, const ImageRegion& region) {
    checkPosition(region);
    const auto& bitmap = page.bitmap;
    const double pageWidth = region.pageSize[0];
    const double pageHeight = region.pageSize[1];
    const double across = bitmap.width;
    const double down = bitmap.height;
    const double scaleX = across / pageWidth;
    const double scaleY = down / pageHeight;
    // Raster pixels have their origin at the top-left corner, so the region's y axis turns.
    const double x0 = region.bounds[0] * scaleX;
    const double x1 = region.bounds[2] * scaleX;
    const double y0 = (pageHeight - region.bounds[3]) * scaleY;
    const double y1 = (pageHeight - region.bounds[1]) * scaleY;
    // Outward to whole pixels, then clipped to the raster. Every comparison below is false for
    // a value that is not a number (an infinite page size gives one), which then counts as
    // outside the page.
    const double left = std::max(std::floor(std::min(x0, x1)), 0.0);
    const double right = std::min(std::ceil(std::max(x0, x1)), across);
    const double top = std::max(std::floor(std::min(y0, y1)), 0.0);
    const double bottom = std::min(std::ceil(std::max(y0, y1)), down);
    if (!(right - left >= 1) || !(bottom - top >= 1) ||
        bitmap.rgba.size() != pixelOffset(0, bitmap.height, bitmap.width)) {
        throw LocalError(outsidePage);
    }

    const int fromX = static_cast<int>(left);
    const int fromY = static_cast<int>(top);
    PageBitmap cut{static_cast<int>(right - left), static_cast<int>(bottom - top), {}};
    cut.rgba.resize(pixelOffset(0, cut.height, cut.width));
    const std::size_t rowBytes = static_cast<std::size_t>(cut.width) * bytesPerPixel;
    for (int row = 0; row < cut.height; ++row) {
        std::memcpy(cut.rgba.data() + pixelOffset(0, row, cut.width),
                    bitmap.rgba.data() + pixelOffset(fromX, fromY + row, bitmap.width), rowBytes);
    }
    return {std::move(cut), page.pixelsPerInch};
}

RecognitionImage LocalImageAnalysis::forRecognition(const RecognitionImage& image) {
    const auto& bitmap = image.bitmap;
    const int shorter = std::min(bitmap.width, bitmap.height);
    // A malformed bitmap passes unchanged, for the recognizer to refuse.
    if (shorter >= smallSide || shorter <= 0 ||
        bitmap.rgba.size() != pixelOffset(0, bitmap.height, bitmap.width)) {
        return image;
    }
    const int factor = std::min(maxEnlargement, (smallSide + shorter - 1) / shorter);
    PageBitmap enlarged{
        bitmap.width * factor + 2 * smallMargin, bitmap.height * factor + 2 * smallMargin, {}};
    enlarged.rgba.assign(pixelOffset(0, enlarged.height, enlarged.width), 255);
    // Each pixel becomes a block of factor by factor pixels inside the margin.
    for (int y = 0; y < enlarged.height - 2 * smallMargin; ++y) {
        for (int x = 0; x < enlarged.width - 2 * smallMargin; ++x) {
            std::memcpy(enlarged.rgba.data() +
                            pixelOffset(x + smallMargin, y + smallMargin, enlarged.width),
                        bitmap.rgba.data() + pixelOffset(x / factor, y / factor, bitmap.width),
                        bytesPerPixel);
        }
    }
    return {std::move(enlarged), image.pixelsPerInch * factor};
}

} // namespace pelorin
