#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

namespace pelorin::bench {

// The shortest of `attempts` runs of `run`, in milliseconds of wall-clock time.
inline double bestMilliseconds(const std::function<void()>& run, int attempts) {
    double best = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        best = attempt == 0 ? elapsed.count() : std::min(best, elapsed.count());
    }
    return best;
}

} // namespace pelorin::bench
