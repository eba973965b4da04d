#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace pelorin::bench {

// The longest time the GUI thread spent away from its event loop, as a 1 ms timer sees it: each
// tick notes how much wall-clock time and how much of the GUI thread's own processor time passed
// since the tick before. The processor time leaves out the waits for a processor that a busy
// computer adds, so it is the figure the goals are held to; the wall-clock time is shown beside it.
class StallClock final : public QObject {
public:
    struct Stall {
        double wallMilliseconds = 0;
        double threadMilliseconds = 0;
    };

    StallClock();

    // Starts a new window: the longest stall so far is forgotten.
    void reset();
    // The longest stall since the last reset.
    Stall longest() const { return longest_; }

    // Runs `action` as one event of the loop, then turns the loop until `settled` answers true
    // (at most `timeoutSeconds`) and for `quietMilliseconds` more, so that the layouts, paints and
    // replies the action caused are counted too. Returns the longest stall of that window, or a
    // negative figure when `settled` never answered true.
    Stall measure(const std::function<void()>& action, const std::function<bool()>& settled,
                  double timeoutSeconds = 600, int quietMilliseconds = 200);

    // Turns the event loop for `milliseconds`.
    static void idle(int milliseconds);

private:
    void tick();

    QTimer timer_;
    qint64 lastWall_ = 0;
    qint64 lastThread_ = 0;
    Stall longest_;
};

} // namespace pelorin::bench
