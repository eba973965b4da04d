#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

namespace pelorin {

// Lets work on other threads queue calls to one object, to run on that object's thread, for as
// long as the object lives. Never blocks the caller on the object's thread; a call queued after
// the object is gone is dropped. Held by the object itself, so it closes when the object goes.
class QueuedCalls {
public:
    using Post = std::function<void(std::function<void()>)>;

    explicit QueuedCalls(QObject* target);
    ~QueuedCalls();
    QueuedCalls(const QueuedCalls&) = delete;
    QueuedCalls& operator=(const QueuedCalls&) = delete;

    // A function any thread may call, any time, to queue a call.
    Post poster() const;
    // The same, except that a call made on the object's own thread runs at once: work that an
    // executor ran in place hands its result straight back, as a call on a worker is queued.
    Post directPoster() const;

private:
    Post post(bool direct) const;

    struct Gate {
        std::mutex lock;
        QObject* target;
    };
    std::shared_ptr<Gate> gate_;
};

} // namespace pelorin
