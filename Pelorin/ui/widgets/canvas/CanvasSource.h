#pragma once

#include "Pelorin/ui/widgets/canvas/CanvasPageText.h"
#include "core/base/Bytes.h"
#include "core/pdf/PageFrame.h"

#include <functional>
#include <memory>

namespace pelorin {

// One parsed PDF as a canvas's reader keeps it. Its calls come from worker threads, one at a
// time, never from the GUI thread.
class CanvasSource {
public:
    virtual ~CanvasSource() = default;

    // At least 1.
    virtual int pageCount() = 0;
    // Where page `page` (0-based, below pageCount()) lies; a page that cannot be read or has
    // no usable size lies as a blank A4 page.
    virtual PageFrame frame(int page) = 0;
    // The text and links of page `page`; empty for a page that cannot be read. Its document
    // and page fields are left for the caller.
    virtual CanvasPageText pageText(int page) = 0;
};

// Parses PDF bytes into a source, on a worker thread: none when they are no readable PDF, need
// a password or have no page.
using CanvasOpener = std::function<std::unique_ptr<CanvasSource>(const SharedBytes& bytes)>;

} // namespace pelorin
