/*
 * Keeps the mark and the list of running children under one mutex, so that cancelling and
 * attaching cannot miss each other: a child is either in the list that cancel copies, or attach
 * returns true to its launcher.
 */
#include "core/bridge/CancellationFlag.h"

#include "core/base/CancellationError.h"
#include "core/bridge/ChildProcess.h"

namespace pelorin {

void CancellationFlag::cancel() {
    std::vector<std::shared_ptr<const ChildProcess>> running;
    {
        const std::lock_guard guard(lock_);
        cancelled_ = true;
        running = running_;
    }
    // The kill is sent outside the lock; the handles keep each child's descriptor open.
    for (const auto& child : running)
        child->kill();
}

bool CancellationFlag::isCancelled() const {
    const std::lock_guard guard(lock_);
    return cancelled_;
}

void CancellationFlag::check() const {
    if (isCancelled())
        throw CancellationError();
}

bool CancellationFlag::attach(const std::shared_ptr<const ChildProcess>& child) {
    const std::lock_guard guard(lock_);
    running_.push_back(child);
    return cancelled_;
}

void CancellationFlag::detach(const std::shared_ptr<const ChildProcess>& child) {
    const std::lock_guard guard(lock_);
    // Does nothing when the child is not listed, so detaching twice is harmless.
    std::erase(running_, child);
}

} // namespace pelorin
