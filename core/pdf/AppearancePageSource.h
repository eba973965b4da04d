#pragma once

#include "core/evidence/AppearancePages.h"

namespace pelorin {

// The appearance comparison's pages from the page layer: PDFDocument opens the bytes,
// PageRenderer draws each crop box upright with the annotations a viewer shows, and PngEncoder
// writes the difference picture.
class AppearancePageSource final : public AppearancePages {
public:
    std::unique_ptr<AppearanceDocument> open(SharedBytes bytes) override;
    Bytes png(const AppearanceRaster& raster) override;
};

} // namespace pelorin
