/*
 * Parses documents and reads page text on pool workers, reporting back through queued calls on the
 * reader's thread. Each request takes a number from a counter in the shared state, and its task
 * drops out once the counter has moved on. The shared state also holds the short list of parsed
 * documents: open() finds or adds an entry there, and readPage() looks one up by serial number.
 * Tasks hold the shared state by shared pointer, so it outlives the reader while they run.
 */
#include "Pelorin/ui/widgets/canvas/CanvasReader.h"

#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <future>
#include <list>
#include <mutex>
#include <optional>

namespace pelorin {

namespace {

// One document the reader parsed.
struct Parsed {
    std::shared_ptr<const CanvasDocument> document; // none when unreadable
    std::mutex reading; // one page at a time: a source is not thread-safe
    std::unique_ptr<CanvasSource> source;
};

using ParsedFuture = std::shared_future<std::shared_ptr<Parsed>>;

// Collects the frames of all pages up front, so that layout can use them later without touching
// the source. The result itself is never null: a failed parse is a Parsed without a document.
std::shared_ptr<Parsed> parse(const CanvasOpener& opener, const SharedBytes& bytes) {
    auto parsed = std::make_shared<Parsed>();
    try {
        parsed->source = opener(bytes);
        if (parsed->source) {
            std::vector<PageFrame> frames;
            const int count = parsed->source->pageCount();
            for (int page = 0; page < count; ++page)
                frames.push_back(parsed->source->frame(page));
            if (!frames.empty())
                parsed->document = std::make_shared<const CanvasDocument>(bytes, std::move(frames));
        }
    } catch (const std::exception&) {
        parsed->document.reset(); // out of memory, or a library failing: no document
    }
    // Keeps document and source set or empty together; readPage() uses the source after checking
    // only for the document.
    if (!parsed->document)
        parsed->source.reset();
    return parsed;
}

// A zero wait only polls. find() needs this because get() on an unfinished parse would block while
// it holds keptMutex.
bool ready(const ParsedFuture& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

struct CanvasReader::Shared {
    struct Kept {
        SharedBytes bytes;
        ParsedFuture parsed;
    };

    explicit Shared(CanvasOpener documentOpener, CanvasReader& reader)
        : opener(std::move(documentOpener)), owner(&reader) {}

    // The parse of `bytes`: a kept one, or a new one that the caller must fulfil through
    // `promise`.
    ParsedFuture lookUp(const SharedBytes& bytes,
                        std::optional<std::promise<std::shared_ptr<Parsed>>>& promise) {
        const std::lock_guard lock(keptMutex);
        for (auto entry = kept.begin(); entry != kept.end(); ++entry) {
            if (entry->bytes == bytes) {
                // Moves the node to the front without copying it, so the entry at the back is the
                // one asked for longest ago.
                kept.splice(kept.begin(), kept, entry);
                return kept.front().parsed;
            }
        }
        // The future is in the list before parsing starts, so a second request for the same bytes
        // finds it and waits instead of parsing again.
        promise.emplace();
        kept.push_front({bytes, promise->get_future().share()});
        // With two kept, opening A, B and then C leaves C and B.
        if (kept.size() > keptDocuments)
            kept.pop_back(); // a parse still running finishes for those waiting on it
        return kept.front().parsed;
    }

    std::shared_ptr<Parsed> find(std::uint64_t serial) {
        const std::lock_guard lock(keptMutex);
        for (const Kept& entry : kept) {
            if (!ready(entry.parsed))
                continue;
            std::shared_ptr<Parsed> parsed = entry.parsed.get();
            if (parsed->document && parsed->document->serial() == serial)
                return parsed;
        }
        return nullptr;
    }

    // Runs `report` with the reader on its thread, if the reader still exists then.
    template <typename Report> void deliver(Report report) {
        // Held while posting, so the destructor cannot finish between the test of `owner` and the
        // call. Qt discards calls still queued for a destroyed object.
        const std::lock_guard lock(ownerMutex);
        if (CanvasReader* reader = owner)
            QMetaObject::invokeMethod(
                reader, [reader, report = std::move(report)] { report(*reader); },
                Qt::QueuedConnection);
    }

    // Runs without a lock, so two different documents may be opened by it at the same time on two
    // workers.
    const CanvasOpener opener;
    std::atomic<std::uint64_t> latestOpen{0};
    std::atomic<std::uint64_t> latestRead{0};
    std::mutex keptMutex;
    std::list<Kept> kept; // the most recently asked for first
    std::mutex ownerMutex;
    CanvasReader* owner;
};

CanvasReader::CanvasReader(CanvasOpener opener, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>(std::move(opener), *this)) {}

CanvasReader::~CanvasReader() {
    {
        // Waits for a delivery that is just being posted; later ones find no owner and post
        // nothing.
        const std::lock_guard lock(shared_->ownerMutex);
        shared_->owner = nullptr;
    }
    // The parsed documents go away on a worker: freeing a large one takes a while.
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->start([shared = std::move(shared_)]() mutable { shared.reset(); });
}

void CanvasReader::open(const SharedBytes& bytes) {
    const std::uint64_t ticket = ++shared_->latestOpen;
    QThreadPool::globalInstance()->start([shared = shared_, bytes, ticket] {
        if (shared->latestOpen != ticket)
            return;
        std::optional<std::promise<std::shared_ptr<Parsed>>> promise;
        const ParsedFuture future = shared->lookUp(bytes, promise);
        // The task that added the entry parses it here. Others wait in get() below, for a parse
        // that already has its worker.
        if (promise)
            promise->set_value(parse(shared->opener, bytes));
        std::shared_ptr<const CanvasDocument> document = future.get()->document;
        shared->deliver([ticket, document = std::move(document)](CanvasReader& reader) {
            // Checked again because another request or cancel() may have come while this call was
            // queued.
            if (reader.shared_->latestOpen == ticket)
                emit reader.opened(document);
        });
    });
}

void CanvasReader::readPage(std::uint64_t document, int page) {
    const std::uint64_t ticket = ++shared_->latestRead;
    QThreadPool::globalInstance()->start([shared = shared_, document, page, ticket] {
        if (shared->latestRead != ticket)
            return;
        const std::shared_ptr<Parsed> parsed = shared->find(document);
        if (!parsed || page < 0 || page >= parsed->document->pageCount())
            return;
        auto text = std::make_shared<CanvasPageText>();
        {
            const std::lock_guard lock(parsed->reading);
            // Waiting for the lock can take as long as a page. If pages 1, 2 and 3 are asked for
            // quickly, page 2 gives up here once page 1 is done.
            if (shared->latestRead != ticket)
                return;
            try {
                *text = parsed->source->pageText(page);
            } catch (const std::exception&) {
                *text = {}; // out of memory, or a library failing: the page says nothing
            }
        }
        // Set after the read, which replaces the whole object, and also after a failed one, so the
        // canvas can match even an empty text to its page.
        text->document = document;
        text->page = page;
        shared->deliver([ticket, text = std::shared_ptr<const CanvasPageText>(std::move(text))](
                            CanvasReader& reader) {
            if (reader.shared_->latestRead == ticket)
                emit reader.pageRead(text);
        });
    });
}

// Outstanding tickets become stale: a request with ticket 4 finds the counter at 5. Kept documents
// stay, and a running parse still completes its entry.
void CanvasReader::cancel() {
    ++shared_->latestOpen;
    ++shared_->latestRead;
}

} // namespace pelorin
