// Calls queued from other threads run later on the target's thread, in order, and only while the
// target lives.

#include "Pelorin/model/shell/QueuedCalls.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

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

} // namespace
} // namespace pelorin::test
