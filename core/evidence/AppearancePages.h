#pragma once

// The page layer as the appearance comparison reads it: documents opened from bytes, pages
// rendered as a viewer displays them, and PNG pictures. The real one renders with the page
// layer (core/pdf/AppearancePageSource); tests may draw their own rasters.

#include "core/base/Bytes.h"
#include "core/checks/ContrastPages.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace pelorin {

// One rendered page: 8-bit red, green, blue, alpha, rows from the top edge, `width` x 4 bytes
// per row, with the page's crop box and rotation as the PDF states them.
struct AppearanceRaster {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    PageBox crop;
    std::int64_t rotation = 0;
};

class AppearanceDocument {
public:
    virtual ~AppearanceDocument() = default;
    virtual std::size_t pageCount() = 0;
    // Page `pageIndex` (0-based, below pageCount()), the crop box upright as displayed, at up to
    // 2 pixels per point and 1,600 pixels on the longer side, with the visible annotations drawn
    // over it. Throws LocalError when the page cannot be rendered or is too large.
    virtual AppearanceRaster raster(std::size_t pageIndex) = 0;
};

class AppearancePages {
public:
    virtual ~AppearancePages() = default;
    // The document, or null when the bytes are no readable PDF.
    virtual std::unique_ptr<AppearanceDocument> open(SharedBytes bytes) = 0;
    // The raster as a PNG file. Throws LocalError when it cannot be encoded.
    virtual Bytes png(const AppearanceRaster& raster) = 0;
};

} // namespace pelorin
