#pragma once

#include "validator/ContentFacts.h"
#include "validator/PageList.h"
#include "validator/StructureTree.h"

#include <qpdf/QPDF.hh>

#include <cstdint>
#include <functional>
#include <memory>

namespace pelorin::validator {

// Reads the content of every page once (ContentScanner), on several threads when asked: each
// thread opens its own copy of the document over the same bytes, since a qpdf document is read
// by one thread at a time, takes the next page no thread has taken, and hands the page's facts
// to the calling thread, which joins them in page order. The facts are the same whatever the
// number of threads. The first page, in page order, that cannot be checked ends the reading with
// its failure, as when the pages are read one after another; a page whose content names an
// unknown filter is listed and skipped. Threads read at most a few pages ahead of the join, so
// the facts waiting to be joined stay small.
class PageContentReader {
public:
    // A new copy of the document, opened over the same bytes.
    using OpenCopy = std::function<std::unique_ptr<QPDF>()>;

    // Reads the pages of `document` with `workers` threads (1: on the calling thread alone,
    // with `document` itself). Throws ValidatorFailure when a page cannot be checked.
    static ContentFacts read(QPDF& document, const PageList& pages, const StructureTree& structure,
                             int workers, const OpenCopy& openCopy);

    // The length of the pages' content streams as stored in the file (their /Length), without
    // decoding them: what the threads would share. A length that cannot be read counts as 0.
    static std::uint64_t storedContentBytes(const PageList& pages);

    // Pages a thread may read ahead of the join, per thread.
    static constexpr std::size_t pagesAheadPerWorker = 4;
};

} // namespace pelorin::validator
