#pragma once

#include "core/model/PDFContentItem.h"

#include <cstddef>
#include <vector>

namespace pelorin::engine {

// The measures of a content item's bounds that the tag proposal reads, in points (0 for an item
// without bounds).
struct BlockGeometry {
    static double height(const PDFContentItem& item);
    static double left(const PDFContentItem& item);   // its left edge
    static double right(const PDFContentItem& item);  // its right edge
    static double middle(const PDFContentItem& item); // the height of its middle on the page
    // The lines of a text block: its runs at distinct heights (1 for a block without runs).
    static std::size_t lineCount(const PDFContentItem& item);
    // The runs of each line of a text block, in order: a line goes on while a run's middle lies
    // within half its height, or half the height of the line's first run, of that run's middle. A
    // block without runs is one line of itself.
    static std::vector<std::vector<const PDFContentItem*>> lines(const PDFContentItem& item);
    // The same for some runs of a block, in reading order.
    static std::vector<std::vector<const PDFContentItem*>>
    lines(const std::vector<const PDFContentItem*>& runs);
    // The size a run is set in: its em size on the page where the inspection gives it, else its
    // height.
    static double size(const PDFContentItem& run);
    // The size its text is set in: the median size of its runs, or its own size without runs.
    // It does not depend on the space between the lines, so a block of one line and one of many
    // in the same type have the same size.
    static double textSize(const PDFContentItem& item);
};

} // namespace pelorin::engine
