#pragma once

#include <QFuture>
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

// Runs `work` on the executor; the future carries its result, or the exception it threw.
template <class Work> auto detached(Executor& executor, Work work) {
    using Result = std::invoke_result_t<Work&>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    executor.post([promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// Runs `then` on the thread of `context` with the result of `future`, or `failed` with its
// exception (also one that `then` throws).
template <class T, class Then, class Failed>
void await(QFuture<T> future, QObject* context, Then then, Failed failed) {
    future.then(context, [then = std::move(then), failed = std::move(failed)](QFuture<T> done) {
        try {
            if constexpr (std::is_void_v<T>) {
                done.waitForFinished();
                then();
            } else {
                then(done.result());
            }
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
