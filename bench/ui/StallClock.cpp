/*
 * Turns gaps between successive timer ticks into the longest stall, on two clocks at once. Code
 * that holds the event loop also holds back the timer, so the delay shows at the next tick. A
 * measurement lets earlier work drain, clears the record, queues the action on the loop and closes
 * the window with a tick made by hand.
 */
#include "bench/ui/StallClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <ctime>

namespace pelorin::bench {

namespace {

qint64 wallNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Counts the calling thread only, so reset() and tick() must run on the same thread for their
// difference to mean anything.
qint64 threadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

StallClock::StallClock() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    connect(&timer_, &QTimer::timeout, this, &StallClock::tick);
    timer_.start();
    reset();
}

void StallClock::reset() {
    lastWall_ = wallNanoseconds();
    lastThread_ = threadNanoseconds();
    longest_ = {};
}

// A wall-clock gap of 21 ms counts as 20; a gap under 1 ms turns negative and loses to the stored
// 0.
void StallClock::tick() {
    const qint64 wall = wallNanoseconds();
    const qint64 thread = threadNanoseconds();
    // The timer's own millisecond is no stall.
    longest_.wallMilliseconds =
        std::max(longest_.wallMilliseconds, static_cast<double>(wall - lastWall_) / 1e6 - 1);
    longest_.threadMilliseconds =
        std::max(longest_.threadMilliseconds, static_cast<double>(thread - lastThread_) / 1e6);
    lastWall_ = wall;
    lastThread_ = thread;
}

// Waiting without a time limit blocks until some event arrives; a running StallClock's timer
// supplies one, so the elapsed time gets checked again.
void StallClock::idle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

StallClock::Stall StallClock::measure(const std::function<void()>& action,
                                      const std::function<bool()>& settled, double timeoutSeconds,
                                      int quietMilliseconds) {
    idle(50);
    reset();
    bool done = false;
    QTimer::singleShot(0, this, [&] {
        action();
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    const auto limit = static_cast<qint64>(timeoutSeconds * 1000);
    // While the action has not run, `settled` is not asked.
    while (!done || !settled()) {
        if (clock.elapsed() > limit)
            return {-1, -1};
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    idle(quietMilliseconds);
    // Counts the stretch since the last timer tick, which would otherwise be missing from the
    // result.
    tick();
    return longest_;
}

} // namespace pelorin::bench
