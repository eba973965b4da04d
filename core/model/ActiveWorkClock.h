#pragma once

#include "core/base/Date.h"

#include <cstdint>
#include <optional>

namespace pelorin {

// A stopwatch of active work on a project, ticked from the application's periodic loop. Each tick
// returns the whole seconds of active work since the previous tick. Never stored.
class ActiveWorkClock {
public:
    // At this idleness (seconds) or more, time stops counting unless a job is running.
    static constexpr double idleLimit = 120;
    // A gap between two ticks longer than this (seconds) counts nothing: the computer slept or
    // the loop was held up.
    static constexpr double longestTick = 60;

    // Counts the time since the previous tick when the gap is above 0 and at most `longestTick`,
    // and either a job is `running` or the application is active with the person idle for less
    // than `idleLimit`; rounded to whole seconds, halves away from zero. The first tick, and a
    // tick that does not count, return 0. Every tick remembers `now`.
    std::int64_t tick(Date now, bool appActive, double idleSeconds, bool running);

    // The moment of the previous tick; absent before the first.
    const std::optional<Date>& last() const { return last_; }

private:
    std::optional<Date> last_;
};

} // namespace pelorin
