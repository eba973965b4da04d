#include "validator/PageContentReader.h"

#include "validator/ContentScanner.h"
#include "validator/PdfObjects.h"
#include "validator/StructureLookup.h"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace pelorin::validator {

namespace {

using PageContent = ContentScanner::PageContent;

QPDFObjectHandle same(QPDFObjectHandle object) {
    return object;
}

// Adds a page to the facts read so far; a page that cannot be checked ends the reading.
void join(ContentFacts& facts, PageContent&& page, int index, const ContentFacts::Adopt& adopt) {
    facts.append(std::move(page.facts), page.renderingIntentOrder, adopt);
    if (page.failure) {
        std::rethrow_exception(page.failure);
    }
    if (page.unreadable) {
        facts.unreadablePages.push_back(index);
    }
}

// Pages read by several threads, each with its own copy of the document, and joined in page
// order by the thread that runs it.
class ParallelRead {
public:
    ParallelRead(QPDF& document, const PageList& pages, const StructureLookup& structure,
                 int workers, const PageContentReader::OpenCopy& openCopy)
        : document_(document), pages_(pages), structure_(structure), openCopy_(openCopy),
          window_(static_cast<std::size_t>(workers) * PageContentReader::pagesAheadPerWorker),
          copies_(static_cast<std::size_t>(workers)), slots_(window_) {}
    ParallelRead(const ParallelRead&) = delete;
    ParallelRead& operator=(const ParallelRead&) = delete;
    // Threads still reading stop after their page; the copies go only once no fact refers to
    // their objects.
    ~ParallelRead() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    ContentFacts run() {
        for (std::size_t worker = 0; worker < copies_.size(); ++worker) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++running_;
            }
            try {
                threads_.emplace_back(&ParallelRead::work, this, worker);
            } catch (const std::system_error&) {
                // The system has no room for another thread: the ones started read the pages.
                std::lock_guard<std::mutex> lock(mutex_);
                --running_;
                break;
            }
        }
        ContentFacts facts;
        const ContentFacts::Adopt adopt = [this](QPDFObjectHandle object) {
            return adopted(object);
        };
        for (std::size_t index = 0; index < pages_.pages().size(); ++index) {
            const int number = static_cast<int>(index);
            if (std::optional<PageContent> page = next(index)) {
                join(facts, std::move(*page), number, adopt);
            } else {
                join(facts, ContentScanner::scanPage(pages_.pages()[index], number, structure_),
                     number, same);
            }
        }
        return facts;
    }

private:
    // The read page `index`, once a thread has read it; nothing when no thread is left to read
    // it, and the caller reads it itself.
    std::optional<PageContent> next(std::size_t index) {
        std::unique_lock<std::mutex> lock(mutex_);
        std::optional<PageContent>& slot = slots_[index % window_];
        changed_.wait(lock, [&] { return slot.has_value() || running_ == 0; });
        std::optional<PageContent> page = std::move(slot);
        slot.reset();
        joined_ = index + 1;
        lock.unlock();
        changed_.notify_all();
        return page;
    }

    // One thread: opens its copy, then reads the next page no thread has taken until none is
    // left, the pages after a failed one are not needed, or the reading stops.
    void work(std::size_t worker) {
        std::unique_ptr<QPDF> copy;
        std::optional<PageList> pages;
        try {
            copy = openCopy_();
            pages.emplace(*copy);
        } catch (...) {
            pages.reset();
        }
        const std::size_t count = pages_.pages().size();
        while (pages && pages->pages().size() == count) {
            std::size_t index = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] {
                    return stopping_ || next_ >= count || next_ > stopAt_ ||
                           next_ < joined_ + window_;
                });
                if (stopping_ || next_ >= count || next_ > stopAt_) {
                    break;
                }
                index = next_++;
            }
            PageContent page = ContentScanner::scanPage(pages->pages()[index],
                                                        static_cast<int>(index), structure_);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (page.failure) {
                    stopAt_ = std::min(stopAt_, index);
                }
                slots_[index % window_] = std::move(page);
            }
            changed_.notify_all();
        }
        pages.reset();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --running_;
            copies_[worker] = std::move(copy);
        }
        changed_.notify_all();
    }

    // The object of the document that an object of a copy stands for: an indirect object has
    // the same number in every copy of the file; a direct one (an inline image's dictionary) is
    // written out and read back.
    QPDFObjectHandle adopted(QPDFObjectHandle object) {
        if (!object.isInitialized()) {
            return object;
        }
        if (object.isIndirect()) {
            return document_.getObjectByObjGen(object.getObjGen());
        }
        return QPDFObjectHandle::parse(&document_, object.unparseBinary());
    }

    QPDF& document_;
    const PageList& pages_;
    const StructureLookup& structure_;
    const PageContentReader::OpenCopy& openCopy_;
    const std::size_t window_;

    std::mutex mutex_;
    std::condition_variable changed_;
    // The threads' copies, kept while facts waiting in the slots may refer to their objects.
    std::vector<std::unique_ptr<QPDF>> copies_;
    std::vector<std::optional<PageContent>> slots_; // page i waits in slot i % window_
    std::vector<std::thread> threads_;
    std::size_t next_ = 0;                                         // the next page a thread takes
    std::size_t joined_ = 0;                                       // the pages joined so far
    std::size_t stopAt_ = std::numeric_limits<std::size_t>::max(); // the first failed page
    int running_ = 0;
    bool stopping_ = false;
};

// The length of one content stream as stored in the file; 0 for anything else.
std::uint64_t storedLength(QPDFObjectHandle stream) {
    const std::optional<long long> length =
        stream.isStream() ? PdfObjects::integerAt(stream, "/Length") : std::nullopt;
    return length && *length > 0 ? static_cast<std::uint64_t>(*length) : 0;
}

} // namespace

std::uint64_t PageContentReader::storedContentBytes(const PageList& pages) {
    std::uint64_t bytes = 0;
    for (const PageEntry& entry : pages.pages()) {
        try {
            QPDFObjectHandle contents = PdfObjects::get(entry.page, "/Contents");
            for (QPDFObjectHandle& stream : contents.isArray()
                                                ? contents.getArrayAsVector()
                                                : std::vector<QPDFObjectHandle>{contents}) {
                bytes += storedLength(stream);
            }
        } catch (const std::exception&) {
            // A damaged page's content is read, and reported, by the page's own reading.
        }
    }
    return bytes;
}

ContentFacts PageContentReader::read(QPDF& document, const PageList& pages,
                                     const StructureTree& structure, int workers,
                                     const OpenCopy& openCopy) {
    const StructureLookup lookup(structure);
    const std::size_t count = pages.pages().size();
    if (workers <= 1 || count <= 1) {
        ContentFacts facts;
        for (std::size_t index = 0; index < count; ++index) {
            const int number = static_cast<int>(index);
            join(facts, ContentScanner::scanPage(pages.pages()[index], number, lookup), number,
                 same);
        }
        return facts;
    }
    const int threads = static_cast<int>(std::min(count, static_cast<std::size_t>(workers)));
    ParallelRead read(document, pages, lookup, threads, openCopy);
    return read.run();
}

} // namespace pelorin::validator
