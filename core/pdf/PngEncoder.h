#pragma once

#include "core/base/Bytes.h"

namespace pelorin {

struct PageBitmap;

// PNG files of rendered pages, written with libpng.
struct PngEncoder {
    // The bitmap as an 8-bit RGBA PNG. Throws std::invalid_argument when the bitmap has no pixels
    // or its buffer does not match its size, and std::runtime_error when libpng fails.
    static Bytes encode(const PageBitmap& bitmap);
};

} // namespace pelorin
