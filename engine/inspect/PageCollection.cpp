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

PageCollection::PageCollection(PDFDocument& document, std::size_t workers) : document_(document) {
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
                slot.content = ContentCollector::collect(own, page);
            } catch (...) {
                slot.warned = own.objects().numWarnings() > warnings;
                throw;
            }
            slot.warned = own.objects().numWarnings() > warnings;
        });
}

PageCollection::~PageCollection() = default;

PageContent PageCollection::take(std::size_t pageIndex) {
    if (!stream_) {
        return ContentCollector::collect(document_, pageIndex);
    }
    bool collected = false;
    try {
        collected = stream_->take(pageIndex);
    } catch (...) {
        recovered_ |= pageIndex < slots_.size() && slots_[pageIndex].warned;
        throw;
    }
    if (!collected) {
        return ContentCollector::collect(document_, pageIndex);
    }
    auto& slot = slots_[pageIndex];
    recovered_ |= slot.warned;
    PageContent content = std::move(*slot.content);
    slot.content.reset();
    return content;
}

} // namespace pelorin::engine
