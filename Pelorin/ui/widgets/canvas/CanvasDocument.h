#pragma once

#include "core/base/Bytes.h"
#include "core/pdf/PageFrame.h"

#include <cstdint>
#include <vector>

namespace pelorin {

// A PDF as a canvas shows it: its bytes, its serial number for the page renderer, and where each
// of its pages lies. A plain value, read off the GUI thread (CanvasReader).
class CanvasDocument {
public:
    // `frames` holds one frame per page, at least one; the document gets a new serial number.
    CanvasDocument(SharedBytes bytes, std::vector<PageFrame> frames);

    const SharedBytes& bytes() const { return bytes_; }
    std::uint64_t serial() const { return serial_; }
    int pageCount() const { return static_cast<int>(frames_.size()); }
    // The frame of page `page` (0-based, below pageCount()).
    const PageFrame& frame(int page) const { return frames_.at(static_cast<std::size_t>(page)); }

private:
    SharedBytes bytes_;
    std::uint64_t serial_;
    std::vector<PageFrame> frames_;
};

} // namespace pelorin
