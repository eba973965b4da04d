#pragma once

#include "core/base/Bytes.h"
#include "core/base/Date.h"
#include "core/model/LocalTranscript.h"
#include "core/recognition/RecognitionPageSource.h"
#include "core/recognition/TextRecognizer.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace pelorin {

class CancellationFlag;

// What a recognition run reads pages with and recognises them with.
struct RecognitionServices {
    // Opens the document's pages; throws LocalError when it cannot. Called once on the calling
    // thread and once more on each further thread of the run.
    std::function<std::unique_ptr<RecognitionPageSource>()> openPages;
    // A recognizer for one thread; throws LocalError when the engine is unavailable. Only made
    // on a thread that has a page to recognise.
    std::function<std::unique_ptr<TextRecognizer>()> makeRecognizer;
    // Threads that work on pages at once (at least 1).
    std::size_t threads = 1;
    const Clock* clock = &SystemClock::shared();
};

// Turns a PDF into a transcript of every page, on this computer. A page that carries text keeps
// it as the document has it; a page without text (a scan), or every page when recognition is
// forced, is rendered and its lines are recognised with their positions and confidences.
class LocalTextRecognition {
public:
    // An empty Progress reports nothing.
    using Progress = std::function<void(int page, int count)>; // called before each page, 1-based

    // The largest document: 1,000 pages, and 20,000,000 characters (grapheme clusters) of text
    // over all its pages.
    static constexpr std::size_t maxPages = 1'000;
    static constexpr std::size_t maxCharacters = 20'000'000;

    // Said when the document cannot be opened or has no page or too many.
    static constexpr const char* unopenable =
        "The PDF could not be opened for local text recognition.";

    // Real page source (the PDF page layer) and Tesseract. Throws LocalError, CancellationError.
    static LocalTranscript recognize(ByteView pdf, bool forceOCR, CancellationFlag& cancellation,
                                     const Progress& progress);

    // The same over the given services; `pdf` only names the document (its SHA-256).
    //
    // The cancellation flag is read before each page and once after the last, and the
    // recognizer reads it while it works on a page, so a cancel never waits for the pages in
    // flight to be recognised. Pages are worked
    // on by several threads at once, yet what a caller sees is what working page after page
    // shows: `progress` is called on the calling thread with (1, count) up to (count, count),
    // in order, each before its page is begun; a failure of a page ends the run with the first
    // failure in page order (a cancellation seen before a page comes after the failures of the
    // pages before it); the pages come in page order; and no more pages are in flight than
    // there are threads. Nothing partial is ever returned.
    static LocalTranscript recognize(const RecognitionServices& services, ByteView pdf,
                                     bool forceOCR, CancellationFlag& cancellation,
                                     const Progress& progress);

    // Threads for a run on this computer: one per core, at most 8, since each holds an engine
    // and a page bitmap (together some tens of megabytes).
    static std::size_t defaultThreads();
};

} // namespace pelorin
