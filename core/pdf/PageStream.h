#pragma once

#include "core/base/Bytes.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pelorin {

class PDFDocument;

// Pages worked on by worker threads ahead of one reader that takes them in page order. Each
// worker opens its own PDFDocument over the shared bytes (a document is never used by two
// threads) and takes the lowest page nobody has taken, but never more than `ahead` pages past
// the one the reader waits for, so that few results wait to be read however long the document.
// The reader uses each page as soon as it is done, while the workers go on with the next ones.
class PageStream {
public:
    // What a worker does for one page, on its own document. It keeps its result itself (say, in
    // one slot per page): the reader reads it once `take` has returned true for that page.
    using Work = std::function<void(PDFDocument& document, std::size_t page)>;

    // Starts up to `workers` threads (fewer when the system refuses more) over pages 0 to
    // `pageCount` - 1.
    PageStream(SharedBytes bytes, std::size_t pageCount, std::size_t workers, std::size_t ahead,
               Work work);
    // Hands out no further page and waits for the pages being worked on.
    ~PageStream();
    PageStream(const PageStream&) = delete;
    PageStream& operator=(const PageStream&) = delete;

    // Waits until `page` is done and returns true, or throws what its work threw. Pages are
    // taken in increasing order. Returns false when no worker is left to do the page (none could
    // open the document, or none could be started): the page is then the caller's to do.
    bool take(std::size_t page);

private:
    void workOn();

    const SharedBytes bytes_;
    const std::size_t pageCount_;
    const std::size_t ahead_;
    const Work work_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0;    // the lowest page nobody has taken
    std::size_t reading_ = 0; // the page the reader waits for or took last
    std::size_t running_ = 0; // workers that may still take a page
    bool stopping_ = false;
    std::vector<char> done_;
    std::vector<std::exception_ptr> failures_;

    std::vector<std::thread> threads_;
};

} // namespace pelorin
