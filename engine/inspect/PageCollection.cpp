#include "engine/inspect/PageCollection.h"

#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageStream.h"

#include <qpdf/QPDF.hh>

namespace pelorin::engine {

namespace {

// Pages each worker may collect ahead of the reader: enough that none waits while the reader
// reads the tag tree before its first page or adds a page, few enough that the pages waiting to
// be read cost little memory (on a densely tagged 141-page manual, a few MB in all).
constexpr std::size_t pagesAheadPerWorker = 4;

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
                slot.page = prepare(own, page);
            } catch (...) {
                slot.warned = own.objects().numWarnings() > warnings;
                throw;
            }
            slot.warned = own.objects().numWarnings() > warnings;
            if (const auto* owners = owners_.load(std::memory_order_acquire)) {
                readMarks(*slot.page, page, *owners);
                slot.marked = true;
            }
        });
}

PageCollection::~PageCollection() = default;

void PageCollection::readMarksBy(const MarkOwners& owners) {
    owners_.store(&owners, std::memory_order_release);
}

PreparedPage PageCollection::prepare(PDFDocument& document, std::size_t pageIndex) const {
    PreparedPage page;
    page.content = ContentCollector::collect(document, pageIndex);
    page.colors = ColorSection::read(page.content, static_cast<std::int64_t>(pageIndex) + 1);
    return page;
}

void PageCollection::readMarks(PreparedPage& page, std::size_t pageIndex,
                               const MarkOwners& owners) {
    page.marks = MarkSection::read(owners, page.content, static_cast<std::int64_t>(pageIndex) + 1);
}

PreparedPage PageCollection::take(std::size_t pageIndex) {
    const auto& owners = *owners_.load(std::memory_order_acquire);
    bool collected = false;
    if (stream_) {
        try {
            collected = stream_->take(pageIndex);
        } catch (...) {
            recovered_ |= pageIndex < slots_.size() && slots_[pageIndex].warned;
            throw;
        }
    }
    if (!collected) {
        auto page = prepare(document_, pageIndex);
        readMarks(page, pageIndex, owners);
        return page;
    }
    auto& slot = slots_[pageIndex];
    recovered_ |= slot.warned;
    PreparedPage page = std::move(*slot.page);
    slot.page.reset();
    if (!slot.marked) {
        readMarks(page, pageIndex, owners);
    }
    return page;
}

} // namespace pelorin::engine
