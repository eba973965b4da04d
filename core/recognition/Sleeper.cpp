/*
 * Blocks the calling thread for real; one stateless instance, built on first use, is shared.
 */
#include "core/recognition/Sleeper.h"

#include <thread>

namespace pelorin {

void ThreadSleeper::sleep(std::chrono::milliseconds duration) const {
    std::this_thread::sleep_for(duration);
}

const ThreadSleeper& ThreadSleeper::shared() {
    static const ThreadSleeper sleeper;
    return sleeper;
}

} // namespace pelorin
