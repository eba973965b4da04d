#pragma once

#include "core/pdf/PageContent.h"
#include "core/pdf/TextLines.h"
#include "core/structure/ReadingRegion.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

class PDFDocument;
class TagOrder;

// The text of one page as UTF-16 and where each of its characters lies, so that a range of the
// text can be shown on the page: the lines of the page joined by line feeds, each code unit
// with the box of the glyph that drew it (a character outside the Basic Multilingual Plane takes
// two units, both with its box). Boxes are in default user space, without the page's /Rotate.
// A plain value that outlives its document.
class PageTextSource {
public:
    // One line: where it starts in text(), how many code units it holds, and its box.
    struct Line {
        std::int64_t start = 0;
        std::int64_t length = 0;
        PageRect box;

        bool operator==(const Line&) const = default;
    };

    PageTextSource() = default;
    // The lines in the order given.
    explicit PageTextSource(const std::vector<TextLine>& lines);

    // The page's text as a reader meets it (PageText::readingOrder). Throws like
    // ContentCollector::collect.
    static PageTextSource read(PDFDocument& document, std::size_t pageIndex, const TagOrder& order);

    const std::u16string& text() const { return text_; }
    const std::vector<Line>& lines() const { return lines_; }

    // The rectangles of the characters of `range` (clipped to the text), one per line it
    // touches, in line order; none when no character of it has a box.
    std::vector<PageRectangle> rects(const TextRange& range) const;
    // The box of the character whose code unit is at `offset`; none for a line feed, a space put
    // between words or an offset outside the text.
    std::optional<PageRect> box(std::int64_t offset) const;
    // The offset of the first code unit of the character whose box holds the point (default
    // user space); none where no character lies.
    std::optional<std::int64_t> offsetAt(double x, double y) const;

private:
    std::u16string text_;
    std::vector<Line> lines_;
    // Per code unit: the index into boxes_ of its character, or -1.
    std::vector<std::int32_t> boxOf_;
    // Per code unit: the index into lines_, or -1 for a line feed between lines.
    std::vector<std::int32_t> lineOf_;
    std::vector<PageRect> boxes_;
};

} // namespace pelorin
