// The application's periodic timer runs its cycle until it is stopped or started anew.

#include "Pelorin/model/shell/PeriodicTimer.h"
#include "tests/model_document/ApplicationModel.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

TEST(QtPeriodicTimer, RunsTheLatestCycleUntilStopped) {
    QtPeriodicTimer timer;
    int first = 0;
    int second = 0;
    timer.start(std::chrono::milliseconds(1), [&] { ++first; });
    ASSERT_TRUE(waitFor([&] { return first >= 2; }, 5'000));
    timer.start(std::chrono::milliseconds(1), [&] { ++second; });
    const int firstRan = first;
    ASSERT_TRUE(waitFor([&] { return second >= 2; }, 5'000));
    EXPECT_EQ(first, firstRan) << "a new start replaces the cycle";
    timer.stop();
    const int secondRan = second;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(second, secondRan);
}

} // namespace
} // namespace pelorin::test
