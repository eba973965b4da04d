/*
 * Runs a per-page job on worker threads, a bounded distance ahead of a single reader. Workers
 * claim pages by advancing next_, and the reader's take moves reading_, which opens the window for
 * further claims. One mutex guards the counters, flags and failures, and one condition variable
 * serves both sides. An exception from the job is stored with its page and rethrown in the
 * reader's thread.
 */
#include "core/pdf/PageStream.h"

#include "core/pdf/PDFDocument.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>

namespace pelorin {

// `ahead` is raised to at least 1: with 0, no page would satisfy the wait in workOn and take would
// never return.
PageStream::PageStream(SharedBytes bytes, std::size_t pageCount, std::size_t workers,
                       std::size_t ahead, Work work)
    : bytes_(std::move(bytes)), pageCount_(pageCount), ahead_(std::max<std::size_t>(ahead, 1)),
      work_(std::move(work)), done_(pageCount), failures_(pageCount) {
    threads_.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) {
        {
            // Counted before the thread exists, because the worker subtracts itself on leaving.
            // Counting afterwards could take running_ below zero, or show take a 0 while a worker
            // is about to begin.
            const std::lock_guard lock(mutex_);
            ++running_;
        }
        try {
            threads_.emplace_back([this] { workOn(); });
        } catch (const std::system_error&) {
            // The system has no room for another thread: the ones started do the work.
            const std::lock_guard lock(mutex_);
            --running_;
            break;
        }
    }
}

PageStream::~PageStream() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

void PageStream::workOn() {
    const auto leave = [this] {
        {
            const std::lock_guard lock(mutex_);
            --running_;
        }
        changed_.notify_all();
    };
    std::unique_ptr<PDFDocument> document;
    try {
        document = std::make_unique<PDFDocument>(bytes_);
    } catch (...) {
        // A worker that cannot open its own document (memory ran short) leaves its share to
        // the others, and the last page to the reader.
        leave();
        return;
    }
    for (;;) {
        std::size_t page = 0;
        {
            std::unique_lock lock(mutex_);
            // With ahead_ 2 and reading_ 0, pages 0 and 1 are handed out; page 2 waits until the
            // reader calls take(1).
            changed_.wait(lock, [this] {
                return stopping_ || next_ >= pageCount_ || next_ < reading_ + ahead_;
            });
            if (stopping_ || next_ >= pageCount_) {
                break;
            }
            page = next_++;
        }
        std::exception_ptr failure;
        // An exception leaving a thread's function would end the program, so it is kept for take
        // to throw.
        try {
            work_(*document, page);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            // Setting done_ under the mutex also publishes what the job wrote before it, so the
            // reader may read that page's result without a lock of its own.
            const std::lock_guard lock(mutex_);
            failures_[page] = failure;
            done_[page] = 1;
        }
        changed_.notify_all();
    }
    // The document is closed before the worker counts itself out, so its memory is released by the
    // time take reports that nobody is left.
    document.reset();
    leave();
}

bool PageStream::take(std::size_t page) {
    std::unique_lock lock(mutex_);
    reading_ = page;
    changed_.notify_all();
    // A page below next_ has been claimed and will be marked done even if its job fails, so the
    // wait goes on though other workers have left. Only an unclaimed page with no worker running
    // is given back to the caller.
    changed_.wait(lock, [&] { return done_.at(page) != 0 || (page >= next_ && running_ == 0); });
    if (done_[page] == 0) {
        // Marks the page as claimed by the caller. No worker will set its done_ flag now, so each
        // page is to be asked for once.
        next_ = page + 1;
        return false;
    }
    if (auto failure = std::exchange(failures_[page], nullptr)) {
        std::rethrow_exception(failure);
    }
    return true;
}

} // namespace pelorin
