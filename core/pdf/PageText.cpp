/*
 * Turns the glyphs of a collected page into lines with their look, one plain string, or ordered
 * and filtered glyph lists. The two entry points that take a document collect the page first and
 * feed its glyphs to TextLines in drawing order. Callers with content in hand chain the steps
 * themselves: readingOrder or inside picks glyph indices, and join makes lines of them. Order
 * matters throughout, because TextLines compares each glyph only with the one added before it.
 */
#include "core/pdf/PageText.h"

#include "core/pdf/ContentCollector.h"
#include "core/pdf/TagOrder.h"
#include "core/pdf/TextLines.h"

#include <algorithm>
#include <limits>

namespace pelorin {

namespace {

// The run index is used unchecked: TextLines makes segments only for glyphs whose run exists. A
// negative font or fill index keeps the span's defaults, not bold and an empty colour.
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

// The edges count as inside, so a centre on the border shared by two areas belongs to both. A
// coordinate that is not a number fails the comparisons and lies nowhere.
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

// The marked-content entry around a glyph's run; -1 for none.
int markedContentOf(const PageContent& content, const TextGlyph& glyph) {
    // A glyph without a valid run is therefore no artifact and has no tag; readingOrder keeps it
    // among the unclaimed, and TextLines::add later drops it.
    if (glyph.run < 0 || static_cast<std::size_t>(glyph.run) >= content.runs.size()) {
        return -1;
    }
    return content.runs[static_cast<std::size_t>(glyph.run)].markedContent;
}

bool isArtifact(const PageContent& content, int entry) {
    return entry >= 0 && static_cast<std::size_t>(entry) < content.markedContent.size() &&
           content.markedContent[static_cast<std::size_t>(entry)].artifact;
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
        // The flag, not text.empty(), decides on the separator, so an empty first line still
        // counts: "" and "a" give "\na".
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
        // The text moves over unchanged, so the byte offsets in the segments still fit it when the
        // spans are built.
        PageTextLine read{std::move(line.text), line.box, {}};
        for (const auto& segment : line.segments) {
            read.spans.push_back(spanOf(content, segment));
        }
        lines.push_back(std::move(read));
    }
    return lines;
}

std::vector<std::size_t> PageText::readingOrder(const PageContent& content, const TagOrder& order) {
    // Unclaimed content ranks after every tag's, and a stable sort keeps drawing order within
    // each rank.
    constexpr auto unclaimed = std::numeric_limits<std::size_t>::max();
    std::vector<std::pair<std::size_t, std::size_t>> ranked; // rank, glyph
    for (std::size_t glyph = 0; glyph < content.glyphs.size(); ++glyph) {
        const int entry = markedContentOf(content, content.glyphs[glyph]);
        if (isArtifact(content, entry)) {
            continue;
        }
        // Glyphs 0 to 3 with ranks 2, none, 0 and 2 come out as 2, 0, 3, 1. Without tags every
        // glyph gets the same rank, and the sort leaves the drawing order as it was.
        const auto rank = order.tagged() ? order.rank(content, entry) : std::nullopt;
        ranked.emplace_back(rank.value_or(unclaimed), glyph);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> glyphs;
    glyphs.reserve(ranked.size());
    for (const auto& [rank, glyph] : ranked) {
        glyphs.push_back(glyph);
    }
    return glyphs;
}

std::vector<std::size_t> PageText::inside(const PageContent& content,
                                          const std::vector<std::size_t>& glyphs,
                                          const PageRect& area) {
    std::vector<std::size_t> found;
    for (const auto glyph : glyphs) {
        if (centreInside(content.glyphs[glyph].box, area)) {
            found.push_back(glyph);
        }
    }
    return found;
}

std::vector<TextLine> PageText::join(const PageContent& content,
                                     const std::vector<std::size_t>& glyphs) {
    TextLines joined(content);
    for (const auto glyph : glyphs) {
        joined.add(glyph);
    }
    return joined.take();
}

} // namespace pelorin
