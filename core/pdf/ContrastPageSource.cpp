#include "core/pdf/ContrastPageSource.h"

#include "core/checks/ContrastAudit.h"
#include "core/checks/ContrastRaster.h"
#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PDFError.h"
#include "core/pdf/PageFrame.h"
#include "core/pdf/PageRenderer.h"
#include "core/pdf/PageText.h"

#include <algorithm>
#include <cmath>

namespace pelorin {

namespace {

std::unique_ptr<PDFDocument> opened(SharedBytes bytes) {
    try {
        return std::make_unique<PDFDocument>(std::move(bytes));
    } catch (const PDFError&) {
        throw LocalError(std::string(ContrastAudit::unreadableMessage));
    }
}

} // namespace

ContrastPageSource::ContrastPageSource(SharedBytes bytes)
    : ContrastPageSource(std::move(bytes), [](PDFDocument& document, std::size_t pageIndex) {
          return ContentCollector::collect(document, pageIndex);
      }) {}

ContrastPageSource::ContrastPageSource(SharedBytes bytes, PageCollection collect)
    : document_(opened(std::move(bytes))), collect_(std::move(collect)) {}

ContrastPageSource::~ContrastPageSource() = default;

std::size_t ContrastPageSource::pageCount() {
    return document_->pageCount();
}

std::vector<ContrastLine> ContrastPageSource::lines(std::size_t pageIndex) {
    std::vector<PageTextLine> read;
    try {
        read = PageText::lines(*document_, pageIndex);
    } catch (const PDFError&) {
        throw LocalError(std::string(ContrastAudit::unrenderableMessage));
    }
    std::vector<ContrastLine> lines;
    lines.reserve(read.size());
    for (auto& line : read) {
        const auto* first = line.spans.empty() ? nullptr : &line.spans.front();
        std::vector<std::string> fills;
        for (const PageTextSpan& span : line.spans)
            if (!span.invisible && !span.fill.empty() &&
                std::find(fills.begin(), fills.end(), span.fill) == fills.end())
                fills.push_back(span.fill);
        lines.push_back({std::move(line.text),
                         {line.box.x0, line.box.y0, line.box.x1, line.box.y1},
                         first ? first->fontSize : 0,
                         first && first->bold,
                         std::move(fills)});
    }
    return lines;
}

std::optional<ContrastBitmap> ContrastPageSource::render(std::size_t pageIndex) {
    try {
        const auto frame = PageFrame::of(*document_, pageIndex);
        const auto scale = ContrastRaster::scaleFor(frame.displayWidth(), frame.displayHeight());
        if (!scale) {
            return std::nullopt;
        }
        auto bitmap = PageRenderer::render(*document_, pageIndex, RenderOptions::atScale(*scale));
        const auto t = frame.toDevice(*scale, *scale);
        return ContrastBitmap{
            bitmap.width, bitmap.height, std::move(bitmap.rgba), {t.a, t.b, t.c, t.d, t.e, t.f}};
    } catch (const PDFError&) {
        return std::nullopt;
    }
}

PageBox ContrastPageSource::cropBox(std::size_t pageIndex) {
    try {
        const auto box = PageFrame::of(*document_, pageIndex).cropBox;
        return {box.x0, box.y0, box.x1, box.y1};
    } catch (const PDFError&) {
        return {};
    }
}

std::string ContrastPageSource::textIn(std::size_t pageIndex, const PageBox& area) {
    if (indexedPage_ != pageIndex) {
        index_.reset();
        indexedPage_.reset();
        try {
            index_.emplace(collect_(*document_, pageIndex));
        } catch (const PDFError&) {
            // A page whose content cannot be read shows no text; it is not collected again.
        }
        indexedPage_ = pageIndex;
    }
    return index_ ? index_->inRectangle({area.x0, area.y0, area.x1, area.y1}) : std::string();
}

} // namespace pelorin
