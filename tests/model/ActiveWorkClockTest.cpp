/*
 * Feeds a clock a series of ticks and checks how many whole seconds each one adds. A tick counts
 * the time since the previous tick if the gap is from 0 to 60 seconds and the user was active or a
 * job was running. Each case starts with a new clock, since the result depends on the tick before.
 */
#include "core/model/ActiveWorkClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace pelorin {
namespace {

struct Tick {
    double at; // seconds since the reference date
    bool appActive;
    double idleSeconds;
    // A running job counts the time even when the app is in the background and the user is idle.
    bool running;
    std::int64_t counted;
};

struct Case {
    const char* name;
    std::vector<Tick> ticks;
};

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

TEST(ActiveWorkClock, CountsOnlyActiveTimeBetweenCloseTicks) {
    // The 60-second limit applies before rounding: a gap of 60.001 gives 0, not 60, while 59.5 is
    // accepted and rounds to 60. Idle time must stay below 120 seconds.
    const Case cases[] = {
        {"first tick only remembers", {{100, true, 0, false, 0}}},
        {"15 seconds active", {{100, true, 0, false, 0}, {115, true, 0, false, 15}}},
        {"exactly 60 seconds", {{100, true, 0, false, 0}, {160, true, 0, false, 60}}},
        {"just over 60 seconds", {{100, true, 0, false, 0}, {160.001, true, 0, false, 0}}},
        {"same moment", {{100, true, 0, false, 0}, {100, true, 0, false, 0}}},
        {"clock set back, then counting from there",
         {{100, true, 0, false, 0}, {90, true, 0, false, 0}, {100, true, 0, false, 10}}},
        {"gap lost, then counting from there",
         {{100, true, 0, false, 0}, {400, true, 0, false, 0}, {415, true, 0, false, 15}}},
        {"idle just below the limit", {{100, true, 0, false, 0}, {110, true, 119.9, false, 10}}},
        {"idle at the limit", {{100, true, 0, false, 0}, {110, true, 120, false, 0}}},
        {"in the background", {{100, true, 0, false, 0}, {110, false, 0, false, 0}}},
        {"running job in the background, idle for hours",
         {{100, false, 0, false, 0}, {110, false, 36000, true, 10}}},
        {"0.4 seconds rounds down", {{100, true, 0, false, 0}, {100.4, true, 0, false, 0}}},
        {"0.5 seconds rounds up", {{100, true, 0, false, 0}, {100.5, true, 0, false, 1}}},
        {"59.5 seconds rounds up", {{100, true, 0, false, 0}, {159.5, true, 0, false, 60}}},
        {"idle time not a number", {{100, true, 0, false, 0}, {110, true, notANumber, false, 0}}},
        {"date not finite", {{100, true, 0, false, 0}, {infinity, true, 0, false, 0}}},
        {"after a date not finite",
         {{infinity, true, 0, false, 0}, {infinity, true, 0, false, 0}, {10, true, 0, false, 0}}},
    };
    for (const Case& c : cases) {
        ActiveWorkClock clock;
        for (const Tick& tick : c.ticks) {
            EXPECT_EQ(clock.tick(Date(tick.at), tick.appActive, tick.idleSeconds, tick.running),
                      tick.counted)
                << c.name << " at " << tick.at;
            // Stops the test before the next line would read an empty optional. A tick is
            // remembered even when it counts nothing, which lets counting resume after a gap.
            ASSERT_TRUE(clock.last()) << c.name;
            EXPECT_EQ(clock.last()->secondsSinceReference(), tick.at) << c.name;
        }
    }
}

} // namespace
} // namespace pelorin
