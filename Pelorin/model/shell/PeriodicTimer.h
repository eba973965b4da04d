#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace pelorin {

// Wakes the periodic work of the main window on the thread that started it: a QTimer in the
// application, fired by hand in tests.
class PeriodicTimer {
public:
    virtual ~PeriodicTimer() = default;
    // Calls `cycle` every `interval` from now on, in place of an earlier cycle, until the timer
    // is stopped or destroyed.
    virtual void start(std::chrono::milliseconds interval, std::function<void()> cycle) = 0;
    virtual void stop() = 0;
};

class QtPeriodicTimer final : public PeriodicTimer {
public:
    void start(std::chrono::milliseconds interval, std::function<void()> cycle) override;
    void stop() override;

private:
    QTimer timer_;
    QMetaObject::Connection cycle_;
};

} // namespace pelorin
