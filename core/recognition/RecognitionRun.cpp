// The page loop of LocalTextRecognition over its services.
#include "core/recognition/LocalTextRecognition.h"

#include "core/base/CancellationError.h"
#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/bridge/CancellationFlag.h"
#include "core/recognition/OrderedPageWork.h"
#include "core/recognition/RecognisedPage.h"

#include <algorithm>

namespace pelorin {

namespace {

// A page with its length in graphemes, counted on the worker thread so that the calling thread
// only has to add the totals.
struct ReadPage {
    TranscriptPage page;
    std::size_t characters = 0;
};

// What one thread of a run keeps for itself: page sources and engines are used by one thread
// only, and each is made when the thread first needs it.
struct ThreadTools {
    std::unique_ptr<RecognitionPageSource> pages;
    std::unique_ptr<TextRecognizer> recognizer;
};

// Tries the cheaper source first: the document's own text is used unless it is blank or forceOCR
// is set. Only then is the page rendered and, on the thread's first such page, an engine made.
TranscriptPage pageText(ThreadTools& tools, const RecognitionServices& services, bool forceOCR,
                        const CancellationFlag& cancellation, std::size_t index) {
    if (!tools.pages) {
        tools.pages = services.openPages();
    }
    const auto number = static_cast<std::int64_t>(index) + 1;
    if (!forceOCR) {
        auto text = tools.pages->text(index);
        if (!Text::trim(text).empty()) {
            return TranscriptPage::make(number, std::move(text), TranscriptPage::extractedMethod,
                                        std::nullopt, std::nullopt);
        }
    }
    const auto image = tools.pages->image(index);
    if (!tools.recognizer) {
        tools.recognizer = services.makeRecognizer();
    }
    return RecognisedPage::make(number, tools.recognizer->read(image, cancellation),
                                image.bitmap.width, image.bitmap.height);
}

ReadPage readPage(ThreadTools& tools, const RecognitionServices& services, bool forceOCR,
                  const CancellationFlag& cancellation, std::size_t index) {
    auto page = pageText(tools, services, forceOCR, cancellation, index);
    const auto characters = Text::graphemeCount(page.text);
    return {std::move(page), characters};
}

} // namespace

LocalTranscript LocalTextRecognition::recognize(const RecognitionServices& services, ByteView pdf,
                                                bool forceOCR, CancellationFlag& cancellation,
                                                const Progress& progress) {
    auto first = services.openPages();
    const auto count = first->pageCount();
    if (count == 0 || count > maxPages) {
        throw LocalError(unopenable);
    }
    // At least one thread and no more than there are pages: 8 configured threads for 3 pages
    // become 3, and 0 becomes 1. The check above keeps count at 1 or more, as clamp needs.
    std::vector<ThreadTools> tools(std::clamp<std::size_t>(services.threads, 1, count));
    // The source opened for counting becomes the first thread's own, handed over before the
    // threads exist.
    tools.front().pages = std::move(first);
    // Declared after the tools it refers to, so that when an exception leaves this function the
    // threads are joined before the tools are destroyed.
    OrderedPageWork<ReadPage> work(tools.size(), [&](std::size_t thread, std::size_t page) {
        return readPage(tools[thread], services, forceOCR, cancellation, page);
    });

    std::vector<TranscriptPage> pages;
    pages.reserve(count);
    std::size_t characters = 0;
    std::size_t started = 0;
    bool cancelled = false;
    while (pages.size() < count) {
        // After a failure no page is begun: the pages before it still decide which failure
        // the run ends with.
        while (!cancelled && !work.anyFailed() && started < count &&
               work.inFlight() < tools.size()) {
            cancelled = cancellation.isCancelled();
            if (!cancelled) {
                ++started;
                // Reports the page about to start, counted from 1, on the calling thread.
                if (progress) {
                    progress(static_cast<int>(started), static_cast<int>(count));
                }
                work.start();
            }
        }
        // Reached with pages missing only after cancellation, once the pages already started have
        // been taken back.
        if (work.inFlight() == 0) {
            break;
        }
        // If page 5 fails before page 4 does, page 4 is still taken first and its failure is the
        // one thrown.
        auto read = work.take();
        characters += read.characters;
        if (characters > maxCharacters) {
            throw LocalError("The recognized text exceeds this version's size limit.");
        }
        pages.push_back(std::move(read.page));
    }
    if (cancelled) {
        throw CancellationError();
    }
    // Reading a page's own text does not consult the flag, so a cancellation after the last page
    // started could otherwise go unnoticed.
    cancellation.check();
    return LocalTranscript::make(sha256(pdf), std::move(pages), *services.clock);
}

} // namespace pelorin
