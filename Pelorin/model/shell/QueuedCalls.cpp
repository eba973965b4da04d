#include "Pelorin/model/shell/QueuedCalls.h"

#include <QMetaObject>
#include <QThread>

namespace pelorin {

QueuedCalls::QueuedCalls(QObject* target) : gate_(std::make_shared<Gate>()) {
    gate_->target = target;
}

QueuedCalls::~QueuedCalls() {
    const std::lock_guard guard(gate_->lock);
    gate_->target = nullptr;
}

QueuedCalls::Post QueuedCalls::poster() const {
    return post(false);
}

QueuedCalls::Post QueuedCalls::directPoster() const {
    return post(true);
}

QueuedCalls::Post QueuedCalls::post(bool direct) const {
    return [gate = gate_, direct](std::function<void()> call) {
        // Posting under the lock: the target cannot be destroyed between the check and the
        // post, and an event posted to it before it goes is discarded with it.
        std::unique_lock guard(gate->lock);
        if (!gate->target)
            return;
        if (direct && gate->target->thread() == QThread::currentThread()) {
            // On its own thread the target cannot go while the call runs; the lock is let go
            // first, since the call may post again.
            guard.unlock();
            call();
            return;
        }
        QMetaObject::invokeMethod(gate->target, std::move(call), Qt::QueuedConnection);
    };
}

} // namespace pelorin
