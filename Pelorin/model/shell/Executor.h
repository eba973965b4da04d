#pragma once

#include <QFuture>
#include <QFutureInterface>
#include <QObject>
#include <QPromise>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace pelorin {

// Where the document model's detached work runs (engine calls, file reads, hashing, decryption,
// storage): a thread pool in the application, a queue the test runs step by step in tests.
class Executor {
public:
    virtual ~Executor() = default;
    // Runs `work` once, later and off the calling thread's current call stack.
    virtual void post(std::function<void()> work) = 0;
};

namespace detail {

// The producing side of a detached future. It finishes the future once, with the work's result
// or exception, or cancelled when the work is let go without having run. Unlike QPromise it
// remembers that it finished instead of asking the future's state, which taking the result out
// of the future resets: a QPromise let go after its result was taken would finish the future a
// second time and run its continuation again.
template <class Result> class DetachedPromise {
public:
    DetachedPromise() { interface_.reportStarted(); }
    DetachedPromise(const DetachedPromise&) = delete;
    DetachedPromise& operator=(const DetachedPromise&) = delete;
    ~DetachedPromise() {
        if (finished_)
            return;
        interface_.reportCanceled();
        interface_.reportFinished();
    }

    QFuture<Result> future() { return interface_.future(); }

    template <class Work> void run(Work& work) {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                interface_.reportAndMoveResult(work());
        } catch (...) {
            interface_.reportException(std::current_exception());
        }
        finished_ = true;
        interface_.reportFinished();
    }

private:
    QFutureInterface<Result> interface_;
    bool finished_ = false;
};

} // namespace detail

// Runs `work` on the executor; the future carries its result, or the exception it threw. Work
// the executor lets go without running leaves the future cancelled.
template <class Work> auto detached(Executor& executor, Work work) {
    using Result = std::invoke_result_t<Work&>;
    auto promise = std::make_shared<detail::DetachedPromise<Result>>();
    QFuture<Result> future = promise->future();
    executor.post([promise, work = std::move(work)]() mutable { promise->run(work); });
    return future;
}

// Runs `then` on the thread of `context` with the result of `future`, or `failed` with its
// exception (also one that `then` throws). The result is moved out of the future, not copied, so
// a large one (a project, a proposal) costs the receiving thread nothing to take: `future` must
// be the only reader of its result.
template <class T, class Then, class Failed>
void await(QFuture<T> future, QObject* context, Then then, Failed failed) {
    // The future moves a result out only when its move cannot throw; else it copies it.
    static_assert(std::is_void_v<T> || std::is_nothrow_move_constructible_v<T>,
                  "A result handed to the GUI thread must move without copying.");
    future.then(context, [then = std::move(then), failed = std::move(failed)](QFuture<T> done) {
        try {
            // Throws the work's exception, if it failed.
            done.waitForFinished();
            if constexpr (std::is_void_v<T>)
                then();
            else
                then(done.takeResult());
        } catch (...) {
            failed(std::current_exception());
        }
    });
}

// As `await`, and the returned future tells the outcome to a further caller: it finishes after
// `then` has run, or fails with the exception after `failed` has run.
template <class T, class Then, class Failed>
QFuture<void> awaitOutcome(QFuture<T> future, QObject* context, Then then, Failed failed) {
    auto outcome = std::make_shared<QPromise<void>>();
    outcome->start();
    await(
        std::move(future), context,
        [then = std::move(then), outcome](auto&&... result) {
            then(std::forward<decltype(result)>(result)...);
            outcome->finish();
        },
        [failed = std::move(failed), outcome](std::exception_ptr failure) {
            failed(failure);
            outcome->setException(std::move(failure));
            outcome->finish();
        });
    return outcome->future();
}

// A future that already holds `value`.
template <class Result> QFuture<Result> readyFuture(Result value) {
    QPromise<Result> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

// A future that has already failed with `error`.
template <class Result = void> QFuture<Result> failedFuture(std::exception_ptr error) {
    QPromise<Result> promise;
    promise.start();
    promise.setException(std::move(error));
    promise.finish();
    return promise.future();
}

} // namespace pelorin
