#include "Pelorin/model/shell/QueuedCalls.h"

#include <QMetaObject>

namespace pelorin {

QueuedCalls::QueuedCalls(QObject* target) : gate_(std::make_shared<Gate>()) {
    gate_->target = target;
}

QueuedCalls::~QueuedCalls() {
    const std::lock_guard guard(gate_->lock);
    gate_->target = nullptr;
}

QueuedCalls::Post QueuedCalls::poster() const {
    return [gate = gate_](std::function<void()> call) {
        // Posting under the lock: the target cannot be destroyed between the check and the
        // post, and an event posted to it before it goes is discarded with it.
        const std::lock_guard guard(gate->lock);
        if (gate->target)
            QMetaObject::invokeMethod(gate->target, std::move(call), Qt::QueuedConnection);
    };
}

} // namespace pelorin
