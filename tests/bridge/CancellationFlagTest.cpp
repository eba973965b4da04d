/*
 * Checks a cancellation flag against real sleeping processes. Children are attached to the flag,
 * the flag is cancelled, and waits with a deadline tell whether each child was killed or left
 * running.
 */
#include "core/bridge/CancellationFlag.h"

#include "core/base/CancellationError.h"
#include "core/bridge/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace pelorin {
namespace {

// A child that would sleep for a minute unless killed.
std::shared_ptr<ChildProcess> sleeper() {
    // One descriptor opened for reading and writing serves as all three standard streams. The
    // parent closes its own copy once the child is launched.
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    auto child = ChildProcess::launch(
        {"/bin/sleep", {"60"}, {"PATH=/usr/bin:/bin"}, "/", null, null, null, 1 << 20});
    close(null);
    return child;
}

bool endsSoon(ChildProcess& child) {
    // Ten seconds is well short of the child's sixty, so true means it was killed, not that its
    // sleep ran out.
    return child.waitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10));
}

TEST(CancellationFlagTest, ACancelIsForGood) {
    CancellationFlag flag;
    EXPECT_FALSE(flag.isCancelled());
    EXPECT_NO_THROW(flag.check());
    flag.cancel();
    // The second cancel must be harmless.
    flag.cancel();
    EXPECT_TRUE(flag.isCancelled());
    EXPECT_THROW(flag.check(), CancellationError);
}

TEST(CancellationFlagTest, CancelKillsEveryChildRunningUnderTheFlag) {
    CancellationFlag flag;
    const auto first = sleeper();
    const auto second = sleeper();
    // False means the flag was not yet cancelled at the time of attaching.
    EXPECT_FALSE(flag.attach(first));
    EXPECT_FALSE(flag.attach(second));
    flag.cancel();
    for (const auto& child : {first, second}) {
        EXPECT_TRUE(endsSoon(*child));
        const ChildProcess::Exit exit = child->wait();
        EXPECT_TRUE(exit.signalled);
        EXPECT_EQ(exit.code, SIGKILL);
    }
    flag.detach(first);
    flag.detach(second);
}

TEST(CancellationFlagTest, ADetachedChildIsLeftAlone) {
    CancellationFlag flag;
    const auto child = sleeper();
    flag.attach(child);
    flag.detach(child);
    flag.cancel();
    EXPECT_FALSE(
        child->waitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(200)));
    // The cancel passed this child by, so the test ends it itself.
    child->kill();
    EXPECT_TRUE(endsSoon(*child));
}

TEST(CancellationFlagTest, AttachingUnderACancelledFlagSaysSo) {
    CancellationFlag flag;
    flag.cancel();
    const auto child = sleeper();
    EXPECT_TRUE(flag.attach(child));
    flag.detach(child);
}

} // namespace
} // namespace pelorin
