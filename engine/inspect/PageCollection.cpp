#include "engine/inspect/PageCollection.h"

#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageStream.h"

#include <qpdf/QPDF.hh>

namespace pelorin::engine {

namespace {

// Pages each worker may collect ahead of the reader: enough that none waits while the reader
// adds a page, few enough that the pages waiting to be read cost little memory.
constexpr std::size_t pagesAheadPerWorker = 2;

} // namespace

PageCollection::PageCollection(PDFDocument& document, std::size_t workers, const MarkOwners& owners)
    : document_(document), owners_(owners) {
    if (workers <= 1) {
        return;
    }
    const std::size_t pages = document.pageCount();
    slots_.resize(pages);
    stream_ = std::make_unique<PageStream>(
        document.bytes(), pages, workers, workers * pagesAheadPerWorker,
        [this](PDFDocument& own, std::size_t page) {
            auto& slot = slots_[page];
            const auto warnings = own.objects().numWarnings();
            try {
                slot.page = prepare(own, page);
            } catch (...) {
                slot.warned = own.objects().numWarnings() > warnings;
                throw;
            }
            slot.warned = own.objects().numWarnings() > warnings;
        });
}

PageCollection::~PageCollection() = default;

PreparedPage PageCollection::prepare(PDFDocument& document, std::size_t pageIndex) const {
    PreparedPage page;
    page.content = ContentCollector::collect(document, pageIndex);
    page.marks = MarkSection::read(owners_, page.content, static_cast<std::int64_t>(pageIndex) + 1);
    page.colors = ColorSection::read(page.content);
    return page;
}

PreparedPage PageCollection::take(std::size_t pageIndex) {
    if (!stream_) {
        return prepare(document_, pageIndex);
    }
    bool collected = false;
    try {
        collected = stream_->take(pageIndex);
    } catch (...) {
        recovered_ |= pageIndex < slots_.size() && slots_[pageIndex].warned;
        throw;
    }
    if (!collected) {
        return prepare(document_, pageIndex);
    }
    auto& slot = slots_[pageIndex];
    recovered_ |= slot.warned;
    PreparedPage page = std::move(*slot.page);
    slot.page.reset();
    return page;
}

} // namespace pelorin::engine
