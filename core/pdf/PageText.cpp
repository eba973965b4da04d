#include "core/pdf/PageText.h"

#include "core/pdf/ContentCollector.h"
#include "core/pdf/TextLines.h"

namespace pelorin {

namespace {

PageTextSpan spanOf(const PageContent& content, const TextSegment& segment) {
    const auto& run = content.runs[segment.run];
    PageTextSpan span;
    span.begin = segment.begin;
    span.end = segment.end;
    span.box = segment.box;
    span.fontSize = run.pageFontSize;
    if (run.font >= 0) {
        span.bold = content.fonts[static_cast<std::size_t>(run.font)].bold;
    }
    if (run.fill >= 0) {
        span.fill = content.colors[static_cast<std::size_t>(run.fill)].srgb;
    }
    span.invisible = run.renderMode == 3 || run.renderMode == 7;
    return span;
}

bool centreInside(const PageRect& box, const PageRect& area) {
    const double x = (box.x0 + box.x1) / 2;
    const double y = (box.y0 + box.y1) / 2;
    return x >= area.x0 && x <= area.x1 && y >= area.y0 && y <= area.y1;
}

std::vector<TextLine> everyLine(const PageContent& content) {
    TextLines joined(content);
    for (std::size_t glyph = 0; glyph < content.glyphs.size(); ++glyph) {
        joined.add(glyph);
    }
    return joined.take();
}

} // namespace

std::vector<PageTextLine> PageText::lines(PDFDocument& document, std::size_t pageIndex) {
    const auto content = ContentCollector::collect(document, pageIndex);
    return lines(content, everyLine(content));
}

std::string PageText::whole(PDFDocument& document, std::size_t pageIndex) {
    const auto content = ContentCollector::collect(document, pageIndex);
    std::string text;
    bool first = true;
    for (const auto& line : everyLine(content)) {
        if (!first) {
            text += '\n';
        }
        text += line.text;
        first = false;
    }
    return text;
}

std::vector<PageTextLine> PageText::lines(const PageContent& content,
                                          std::vector<TextLine> joined) {
    std::vector<PageTextLine> lines;
    for (auto& line : joined) {
        PageTextLine read{std::move(line.text), line.box, {}};
        for (const auto& segment : line.segments) {
            read.spans.push_back(spanOf(content, segment));
        }
        lines.push_back(std::move(read));
    }
    return lines;
}

std::string PageText::inRectangle(PDFDocument& document, std::size_t pageIndex,
                                  const PageRect& area) {
    const auto content = ContentCollector::collect(document, pageIndex);
    TextLines joined(content);
    for (std::size_t glyph = 0; glyph < content.glyphs.size(); ++glyph) {
        if (centreInside(content.glyphs[glyph].box, area)) {
            joined.add(glyph);
        }
    }
    return joinLines(joined.take());
}

} // namespace pelorin
