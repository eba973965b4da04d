#pragma once

#include "core/checks/AdvisoryFacts.h"
#include "core/pdf/PageText.h"

#include <cstdint>
#include <vector>

namespace pelorin::engine {

// Where colour alone may carry meaning on a page (WCAG 2 success criterion 1.4.1), read from its
// visible text lines in reading order.
struct ColorDifferences {
    // Words whose fill colour differs from the rest of their line while their size and weight do
    // not (kind "words", the line as context), and whole lines whose colour differs from the
    // lines before and after them, both of one other colour, while size and weight do not
    // (kind "line", the line before as context).
    static std::vector<AdvisoryFacts::ColorLine> lines(const std::vector<PageTextLine>& lines,
                                                       std::int64_t page);

    // Colour names in the text ("the items in red"), each with its line as context.
    static std::vector<AdvisoryFacts::ColorPhrase> phrases(const std::vector<PageTextLine>& lines,
                                                           std::int64_t page);
};

} // namespace pelorin::engine
