#pragma once

#include "core/base/Bytes.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageFrame.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pelorin {

// A PDF as a canvas shows it: its bytes, its serial number for the page renderer, and where each
// page lies (its frame, read when first needed).
class CanvasDocument {
public:
    // None when the bytes are no readable PDF, need a password or have no page.
    static std::unique_ptr<CanvasDocument> open(const SharedBytes& bytes);

    const SharedBytes& bytes() const { return document_.bytes(); }
    std::uint64_t serial() const { return serial_; }
    int pageCount() const { return static_cast<int>(frames_.size()); }
    // The frame of page `page` (0-based, below pageCount()); a page that cannot be read or has
    // no usable size is shown as a blank A4 page.
    const PageFrame& frame(int page);

private:
    explicit CanvasDocument(const SharedBytes& bytes);

    PDFDocument document_;
    std::uint64_t serial_;
    std::vector<std::optional<PageFrame>> frames_;
};

} // namespace pelorin
