#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pelorin {

// Pages worked on by a fixed set of threads: the calling thread starts them one by one in page
// order and takes their results back in the same order. Each thread has a number (0 up to the
// thread count), so the work can keep objects that one thread alone may use. The caller bounds
// the pages in flight (started and not taken back) and with them the memory they hold.
template <typename Result> class OrderedPageWork {
public:
    using Work = std::function<Result(std::size_t thread, std::size_t page)>;

    OrderedPageWork(std::size_t threads, Work work) : work_(std::move(work)) {
        for (std::size_t thread = 0; thread < threads; ++thread) {
            threads_.emplace_back([this, thread] { serve(thread); });
        }
    }

    // Pages not begun are dropped; the running ones are finished and their results dropped.
    ~OrderedPageWork() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            waiting_.clear();
        }
        changed_.notify_all();
        threads_.clear();
    }

    OrderedPageWork(const OrderedPageWork&) = delete;
    OrderedPageWork& operator=(const OrderedPageWork&) = delete;

    // Starts the next page.
    void start() {
        {
            std::lock_guard lock(mutex_);
            waiting_.push_back(started_++);
        }
        changed_.notify_all();
    }

    std::size_t inFlight() const {
        std::lock_guard lock(mutex_);
        return started_ - taken_;
    }

    // True once the work failed on any page started so far, finished or not yet taken back.
    bool anyFailed() const {
        std::lock_guard lock(mutex_);
        return failed_;
    }

    // The result of the oldest page in flight, once it is done; rethrows its failure.
    Result take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return done_.contains(taken_); });
        auto outcome = std::move(done_.extract(taken_++).mapped());
        lock.unlock();
        if (outcome.failure) {
            std::rethrow_exception(outcome.failure);
        }
        return std::move(*outcome.result);
    }

private:
    struct Outcome {
        std::optional<Result> result;
        std::exception_ptr failure;
    };

    void serve(std::size_t thread) {
        for (;;) {
            std::size_t page = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
                if (stopping_) {
                    return;
                }
                page = waiting_.front();
                waiting_.erase(waiting_.begin());
            }
            Outcome outcome;
            try {
                outcome.result = work_(thread, page);
            } catch (...) {
                outcome.failure = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                failed_ = failed_ || outcome.failure != nullptr;
                done_.emplace(page, std::move(outcome));
            }
            changed_.notify_all();
        }
    }

    Work work_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::size_t> waiting_;
    std::map<std::size_t, Outcome> done_;
    std::size_t started_ = 0;
    std::size_t taken_ = 0;
    bool failed_ = false;
    bool stopping_ = false;
    // Last, so that the threads are joined before the state they use is destroyed.
    std::vector<std::jthread> threads_;
};

} // namespace pelorin
