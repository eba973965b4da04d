#include "Pelorin/model/shell/PeriodicTimer.h"

namespace pelorin {

void QtPeriodicTimer::start(std::chrono::milliseconds interval, std::function<void()> cycle) {
    stop();
    cycle_ = QObject::connect(&timer_, &QTimer::timeout, std::move(cycle));
    timer_.start(interval);
}

void QtPeriodicTimer::stop() {
    timer_.stop();
    QObject::disconnect(cycle_);
}

} // namespace pelorin
