// Calls queued from other threads run later on the target's thread, in order, and only while the
// target lives; the direct form runs a call from the target's own thread at once.

#include "Pelorin/model/shell/QueuedCalls.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace pelorin::test {
namespace {

struct Target : QObject {
    QueuedCalls calls{this};
};

TEST(QueuedCalls, RunOnTheTargetsThreadInOrder) {
    Target target;
    std::vector<int> ran;
    const auto post = target.calls.poster();
    const auto mainThread = std::this_thread::get_id();
    bool onMainThread = true;
    std::thread worker([&] {
        for (int call = 1; call <= 3; ++call)
            post([&, call] {
                onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
                ran.push_back(call);
            });
    });
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs on the caller's thread";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(onMainThread);
}

TEST(QueuedCalls, AreDroppedOnceTheTargetIsGone) {
    int ran = 0;
    auto target = std::make_unique<Target>();
    const auto post = target->calls.poster();
    post([&] { ++ran; }); // queued before the target goes
    target.reset();
    post([&] { ++ran; }); // after
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ran, 0);
}

// The direct form runs a call made on the target's own thread at once, and may post again from
// it; a call from another thread is still queued, and none runs once the target is gone.
TEST(QueuedCalls, DirectOnTheTargetsOwnThread) {
    std::vector<int> ran;
    auto target = std::make_unique<Target>();
    const auto post = target->calls.directPoster();
    post([&] {
        ran.push_back(1);
        post([&] { ran.push_back(2); });
    });
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    std::thread worker([&] { post([&] { ran.push_back(3); }); });
    worker.join();
    EXPECT_EQ(ran.size(), 2U);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    target.reset();
    post([&] { ran.push_back(4); });
    EXPECT_EQ(ran.size(), 3U);
}

} // namespace
} // namespace pelorin::test
