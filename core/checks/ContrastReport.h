#pragma once

// The result of measuring the contrast of a PDF's selectable text, line by line, against what is
// actually painted behind it (WCAG 2 contrast ratios). A plain value: not stored, not JSON-coded.

#include "core/checks/HiddenLine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

// One measured line, identified by `id`.
struct ContrastIssue {
    // The 1-based page number, ":" and the 0-based index of the line among the page's kept lines.
    std::string id;
    // 1-based page number.
    std::int64_t page = 0;
    // The line's text, trimmed, cut to its first 120 characters.
    std::string text;
    // Colour texts ("#" and six upper-case hexadecimal digits): the word colour that gave the line
    // its ratio, and the most frequent colour in the line's box.
    std::string foreground;
    std::string background;
    // The contrast ratio of the line's weakest word.
    double ratio = 0;
    // The ratio the line needs: 3.0 for large text, 4.5 otherwise.
    double required = 0;
    // The line counts as large text.
    bool large = false;
    // The colours the page content fills the line's text with ("#RRGGBB"): what the colour
    // instructions that draw it set, before rendering blends thin strokes into the background.
    // Empty when not known.
    std::vector<std::string> fills{};
};

struct ContrastReport {
    // Lines on a plain background below their required ratio, in page and line order.
    std::vector<ContrastIssue> issues;
    // Lines whose background is too busy to judge, whatever their ratio, in the same order.
    std::vector<ContrastIssue> complexBackgrounds;
    // Lines that received a ratio of at least 1.05.
    std::int64_t measuredLines = 0;
    // Lines whose ratio is below 1.05.
    std::int64_t hiddenLines = 0;
    // The first hidden lines of the document, in page and line order.
    std::vector<HiddenLine> hiddenItems;
    // 1-based numbers of the pages on which no text line was found, ascending.
    std::vector<std::int64_t> pagesWithoutText;
    // The measurement stopped at its line limit, so later text was not measured.
    bool truncated = false;
};

} // namespace pelorin
