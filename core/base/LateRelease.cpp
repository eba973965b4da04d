#include "core/base/LateRelease.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace pelorin {

namespace {

std::atomic<bool> keepingValues{false};

// Never destroyed: what it holds stays reachable, and so is no leak, until the process ends.
struct Kept {
    std::mutex mutex;
    std::vector<std::shared_ptr<void>> values;
};

Kept& kept() {
    static auto* values = new Kept;
    return *values;
}

} // namespace

void LateRelease::keepUntilExit() {
    keepingValues.store(true, std::memory_order_relaxed);
}

bool LateRelease::keeping() {
    return keepingValues.load(std::memory_order_relaxed);
}

void LateRelease::keep(std::shared_ptr<void> value) {
    auto& values = kept();
    const std::lock_guard lock(values.mutex);
    values.values.push_back(std::move(value));
}

} // namespace pelorin
