#pragma once

#include "core/pdf/PageRenderer.h"

#include <cstddef>
#include <string>

namespace pelorin {

// A page rendered for text recognition, with the resolution it was rendered at.
struct RecognitionImage {
    PageBitmap bitmap;
    int pixelsPerInch = 0;
};

// The pages of one document as text recognition reads them. One source is used by one thread
// only; each thread of a run opens its own over the same bytes.
class RecognitionPageSource {
public:
    virtual ~RecognitionPageSource() = default;

    virtual std::size_t pageCount() = 0;
    // The page's text as the document carries it, not trimmed; empty when it has none or it
    // cannot be read. `pageIndex` is 0-based, below pageCount().
    virtual std::string text(std::size_t pageIndex) = 0;
    // The page as displayed, rendered for recognition. Throws the renderer's LocalError.
    virtual RecognitionImage image(std::size_t pageIndex) = 0;
};

} // namespace pelorin
