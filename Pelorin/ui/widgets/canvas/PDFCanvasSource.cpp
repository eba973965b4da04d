/*
 * Answers the canvas's questions about one PDF, a page at a time: a frame to place the page with,
 * and its text and links. Each PDFError ends here and becomes a fallback: no source, a blank page,
 * an empty tag order, or a page without text or without links. pageText collects the page's glyphs
 * once and uses them twice, for the lines of the page and for the text under each link.
 */
#include "Pelorin/ui/widgets/canvas/PDFCanvasSource.h"

#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFError.h"
#include "core/pdf/PageLinks.h"
#include "core/pdf/PageText.h"
#include "core/pdf/PageTextSource.h"

#include <climits>

namespace pelorin {

namespace {

// A4 in points, unturned; it stands in for a page whose frame cannot be read or has no usable
// size.
constexpr PageFrame blankPage{{0, 0, 595, 842}, 0};

QString textOf(const std::string& text) {
    return QString::fromStdString(text);
}

// The text lines of the page, joined by line feeds, in the order given, with where each
// character lies.
void addLines(CanvasPageText& read, const std::vector<TextLine>& lines) {
    auto source = std::make_shared<const PageTextSource>(lines);
    read.text = QString::fromStdU16String(source->text());
    for (const PageTextSource::Line& line : source->lines())
        read.lines.push_back(
            {static_cast<int>(line.start), static_cast<int>(line.length), line.box});
    // Moved only now, because the loop above still reads the lines through `source`.
    read.source = std::move(source);
}

} // namespace

std::unique_ptr<CanvasSource> PDFCanvasSource::open(const SharedBytes& bytes) {
    try {
        return std::unique_ptr<CanvasSource>(new PDFCanvasSource(bytes));
    } catch (const PDFError&) {
        return nullptr;
    }
}

int PDFCanvasSource::pageCount() {
    return static_cast<int>(std::min<std::size_t>(document_.pageCount(), INT_MAX));
}

PageFrame PDFCanvasSource::frame(int page) {
    try {
        const PageFrame frame = PageFrame::of(document_, static_cast<std::size_t>(page));
        return frame.hasUsableSize() ? frame : blankPage;
    } catch (const PDFError&) {
        return blankPage;
    }
}

const TagOrder& PDFCanvasSource::tagOrder() {
    // Filled even when reading fails, so damaged tags are tried once and not again for each page.
    if (!tagOrder_) {
        try {
            tagOrder_ = TagOrder::read(document_);
        } catch (const PDFError&) {
            tagOrder_ = TagOrder(); // damaged tags: the content is read in drawing order
        }
    }
    return *tagOrder_;
}

CanvasPageText PDFCanvasSource::pageText(int page) {
    CanvasPageText read;
    const auto index = static_cast<std::size_t>(page);
    PageContent content;
    std::vector<std::size_t> glyphs;
    try {
        content = ContentCollector::collect(document_, index);
        glyphs = PageText::readingOrder(content, tagOrder());
        addLines(read, PageText::join(content, glyphs));
    } catch (const PDFError&) {
        // An unreadable page says nothing; its links may still be read.
    }
    try {
        // In reading order, as assistive technology presents them.
        for (const PageLink& link : PageLinks::of(document_, index, tagOrder())) {
            // If collecting failed above, `content` and `glyphs` are still empty and the link
            // keeps its target but gets no text from the page.
            const auto under =
                PageText::join(content, PageText::inside(content, glyphs, link.rect));
            read.links.push_back(
                {link.rect, textOf(joinLines(under)), textOf(link.contents), textOf(link.uri),
                 link.page ? std::optional(static_cast<int>(*link.page)) : std::nullopt});
        }
    } catch (const PDFError&) {
        // Drops the links added before the failure, so a page shows either its full list or none.
        read.links.clear();
    }
    return read;
}

} // namespace pelorin
