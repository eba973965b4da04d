#include "engine/inspect/PageCollection.h"

#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageStream.h"
#include "engine/SideBySide.h"
#include "engine/inspect/BarredContent.h"
#include "engine/inspect/ReadingWarnings.h"

#include <qpdf/QPDF.hh>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace pelorin::engine {

namespace {

// Pages each worker may collect ahead of the reader: enough that the workers collect most of a
// long document while the reader reads its tag tree before taking the first page, few enough
// that the pages waiting to be read stay a small part of a worker's memory budget (a densely
// tagged page of a manual waits in about 0.3 MB).
constexpr std::size_t pagesAheadPerWorker = 16;

// How much less of the processor a page worker asks for than the reader (a nice increment).
// The reader's own work, reading the tag tree and then joining the pages in order, is what the
// inspection waits for at the end; with more workers than free cores, workers that share
// alike with it leave it a fraction of a core.
constexpr int workerNiceness = 5;

// Gives the calling page worker's thread that lower share, once; where the system refuses, the
// worker shares alike as before.
bool lowerPriority() {
    const auto thread = static_cast<id_t>(::gettid());
    errno = 0;
    const int niceness = ::getpriority(PRIO_PROCESS, thread);
    return errno == 0 &&
           ::setpriority(PRIO_PROCESS, thread, std::min(niceness + workerNiceness, 19)) == 0;
}

void yieldToReader() {
    thread_local const bool lowered = lowerPriority();
    static_cast<void>(lowered);
}

} // namespace

PageCollection::PageCollection(PDFDocument& document, std::size_t workers)
    : document_(document), workers_(workers) {
    if (workers <= 1) {
        return;
    }
    const std::size_t pages = document.pageCount();
    slots_.resize(pages);
    stream_ = std::make_unique<PageStream>(
        document.bytes(), pages, workers, workers * pagesAheadPerWorker,
        [this](PDFDocument& own, std::size_t page) {
            yieldToReader();
            auto& slot = slots_[page];
            // What the copy said before this page (opening it) the reader's document says too.
            static_cast<void>(own.objects().getWarnings());
            try {
                slot.page = prepare(own, page);
            } catch (...) {
                slot.warned = ReadingWarnings::loseContent(own.objects().getWarnings());
                throw;
            }
            slot.warned = ReadingWarnings::loseContent(own.objects().getWarnings());
            const MarkOwners* owners = nullptr;
            {
                const std::lock_guard lock(ownersMutex_);
                owners = owners_;
                if (owners == nullptr) {
                    unmarked_.push_back(page);
                }
            }
            if (owners != nullptr) {
                readMarks(*slot.page, page, *owners);
                slot.marked = true;
            }
        });
}

PageCollection::~PageCollection() = default;

void PageCollection::readMarksBy(const MarkOwners& owners) {
    std::vector<std::size_t> unmarked;
    {
        const std::lock_guard lock(ownersMutex_);
        owners_ = &owners;
        unmarked.swap(unmarked_);
    }
    if (unmarked.empty()) {
        return;
    }
    // Those pages are done: their workers left them before the owners were named.
    const auto parts = std::min(unmarked.size(), workers_);
    sideBySide(parts, [&](std::size_t part) {
        const auto [first, last] = partOf(unmarked.size(), parts, part);
        for (auto i = first; i < last; ++i) {
            const auto page = unmarked[i];
            try {
                readMarks(*slots_[page].page, page, owners);
                slots_[page].marked = true;
            } catch (const std::exception&) {
                // Left to `take`, which reads the page's marks again and fails there, in order.
            }
        }
    });
}

PreparedPage PageCollection::prepare(PDFDocument& document, std::size_t pageIndex) const {
    PreparedPage page;
    page.content = BarredContent::listable(ContentCollector::collect(document, pageIndex));
    page.colors = ColorSection::read(page.content, static_cast<std::int64_t>(pageIndex) + 1);
    return page;
}

void PageCollection::readMarks(PreparedPage& page, std::size_t pageIndex,
                               const MarkOwners& owners) {
    page.marks = MarkSection::read(owners, page.content, static_cast<std::int64_t>(pageIndex) + 1);
}

PreparedPage PageCollection::take(std::size_t pageIndex) {
    const auto& owners = *owners_; // named by this thread before the first page is taken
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
