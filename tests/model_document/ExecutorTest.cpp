// Detached work hands its result to the GUI thread: moved out of the future, never copied, and a
// failure reaches the failure handler instead; work let go, run or not, finishes its future once.

#include "Pelorin/model/shell/Executor.h"
#include "tests/model_document/ModelDoubles.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelorin::test {
namespace {

// A result that counts how often it was copied.
struct Counted {
    static inline int copies = 0;
    std::string text;

    explicit Counted(std::string value) : text(std::move(value)) {}
    Counted(const Counted& other) : text(other.text) { ++copies; }
    Counted(Counted&&) noexcept = default;
    Counted& operator=(const Counted& other) {
        text = other.text;
        ++copies;
        return *this;
    }
    Counted& operator=(Counted&&) noexcept = default;
};

// Keeps each piece of work, run or not, until told to let it go: a pool thread may let go of its
// task only after the receiver has taken the result.
class KeepingExecutor final : public Executor {
public:
    void post(std::function<void()> work) override { kept.push_back(std::move(work)); }
    std::vector<std::function<void()>> kept;
};

void deliver() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST(Executor, AResultIsMovedToTheReceiverNotCopied) {
    ManualExecutor executor;
    QObject context;
    Counted::copies = 0;
    std::string received;
    await(
        detached(executor, [] { return Counted("a large project"); }), &context,
        [&](Counted result) { received = std::move(result.text); },
        [](std::exception_ptr) { FAIL() << "the work did not fail"; });
    ASSERT_TRUE(executor.runNext());
    deliver();
    EXPECT_EQ(received, "a large project");
    EXPECT_EQ(Counted::copies, 0);
}

TEST(Executor, AFailureReachesTheFailureHandler) {
    ManualExecutor executor;
    QObject context;
    std::string failure;
    bool received = false;
    await(
        detached(executor,
                 []() -> Counted { throw std::runtime_error("The file could not be read."); }),
        &context, [&](Counted) { received = true; },
        [&](std::exception_ptr thrown) {
            try {
                std::rethrow_exception(thrown);
            } catch (const std::exception& error) {
                failure = error.what();
            }
        });
    ASSERT_TRUE(executor.runNext());
    deliver();
    EXPECT_FALSE(received);
    EXPECT_EQ(failure, "The file could not be read.");
}

TEST(Executor, WorkLetGoAfterItsResultWasTakenFinishesNothingAgain) {
    KeepingExecutor executor;
    QObject context;
    int received = 0;
    int failures = 0;
    await(
        detached(executor, [] { return Counted("a proposal"); }), &context,
        [&](Counted) { ++received; }, [&](std::exception_ptr) { ++failures; });
    ASSERT_EQ(executor.kept.size(), 1u);
    executor.kept.front()();
    deliver();
    executor.kept.clear();
    deliver();
    EXPECT_EQ(received, 1);
    EXPECT_EQ(failures, 0);
}

TEST(Executor, WorkLetGoUnrunLeavesItsFutureCancelled) {
    KeepingExecutor executor;
    QFuture<int> future = detached(executor, [] { return 1; });
    EXPECT_FALSE(future.isFinished());
    executor.kept.clear();
    EXPECT_TRUE(future.isFinished());
    EXPECT_TRUE(future.isCanceled());
}

} // namespace
} // namespace pelorin::test
