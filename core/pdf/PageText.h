#pragma once

#include "core/pdf/PageContent.h"
#include "core/pdf/TextLines.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pelorin {

class PDFDocument;
class TagOrder;

// The characters of a line that one text-showing operator drew, with their look.
struct PageTextSpan {
    std::size_t begin = 0; // its bytes of the line's text: [begin, end)
    std::size_t end = 0;
    PageRect box;
    double fontSize = 0;    // one em on the page, in points
    bool bold = false;      // drawn with a bold face (ContentFont::bold)
    std::string fill;       // fill colour as "#RRGGBB"; empty when painted with a pattern
    bool invisible = false; // text render mode 3 or 7: nothing is painted (a recognised layer)

    friend bool operator==(const PageTextSpan&, const PageTextSpan&) = default;
};

// One line of text as drawn (TextLines), a plain value that outlives its document.
struct PageTextLine {
    std::string text;
    PageRect box; // in default user space, without the page's /Rotate
    std::vector<PageTextSpan> spans;

    friend bool operator==(const PageTextLine&, const PageTextLine&) = default;
};

// The text of a page as the engine reads it too: glyphs collected in one pass
// (ContentCollector) and joined into lines (TextLines). Throws like ContentCollector::collect.
struct PageText {
    // The page's lines in drawing order, which is the same on every reading of the same bytes.
    static std::vector<PageTextLine> lines(PDFDocument& document, std::size_t pageIndex);

    // The whole text of the page, invisible text included: the lines in drawing order, each as
    // drawn (not trimmed), joined by one line feed. Empty for a page without text.
    static std::string whole(PDFDocument& document, std::size_t pageIndex);

    // Lines joined from the glyphs of `content`, with the look of each of their runs.
    static std::vector<PageTextLine> lines(const PageContent& content,
                                           std::vector<TextLine> joined);

    // The glyphs of `content` as a reader meets them, as indices into its glyphs: /Artifact
    // content is left out; on a tagged document the content of each tag comes in the order of
    // the tag tree, followed by the content that no tag claims, each in drawing order.
    static std::vector<std::size_t> readingOrder(const PageContent& content, const TagOrder& order);

    // Of `glyphs` (indices into content.glyphs), those whose centres lie inside `area`.
    static std::vector<std::size_t> inside(const PageContent& content,
                                           const std::vector<std::size_t>& glyphs,
                                           const PageRect& area);

    // Lines joined from `glyphs` of `content`, taken in the order given.
    static std::vector<TextLine> join(const PageContent& content,
                                      const std::vector<std::size_t>& glyphs);
};

} // namespace pelorin
