#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace pelorin {

class ChildProcess;

// The single-use stop switch shared by a requester and the work it started. `cancel()` may be
// called from any thread at any time: it marks the flag for good and kills every child process
// running under it at that moment. Work checks the flag between steps and throws
// CancellationError once it is set.
class CancellationFlag {
public:
    CancellationFlag() = default;
    CancellationFlag(const CancellationFlag&) = delete;
    CancellationFlag& operator=(const CancellationFlag&) = delete;

    void cancel();
    bool isCancelled() const;
    // Throws CancellationError when the flag is set.
    void check() const;

    // Records a child that has just been launched and reports whether the flag was already set
    // (the caller then kills the child itself). The flag keeps the child's handle alive until it
    // is detached, so a cancel never signals a process other than this child.
    bool attach(const std::shared_ptr<const ChildProcess>& child);
    void detach(const std::shared_ptr<const ChildProcess>& child);

private:
    mutable std::mutex lock_;
    bool cancelled_ = false;
    // Several jobs may share one flag, so several children may run under it at once.
    std::vector<std::shared_ptr<const ChildProcess>> running_;
};

} // namespace pelorin
