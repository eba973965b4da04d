#include "core/model/ActiveWorkClock.h"

#include <cmath>

namespace pelorin {

std::int64_t ActiveWorkClock::tick(Date now, bool appActive, double idleSeconds, bool running) {
    const std::optional<Date> previous = last_;
    last_ = now;
    if (!previous)
        return 0;
    // Not-a-number (from a date that is not finite) fails both comparisons and counts nothing.
    const double elapsed = now.secondsSince(*previous);
    const bool inRange = elapsed > 0 && elapsed <= longestTick;
    const bool active = running || (appActive && idleSeconds < idleLimit);
    return inRange && active ? std::llround(elapsed) : 0;
}

} // namespace pelorin
