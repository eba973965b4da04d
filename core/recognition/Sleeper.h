#pragma once

#include <chrono>

namespace pelorin {

// Pauses the calling thread, injectable so that waits between retries cost tests no time.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleep(std::chrono::milliseconds duration) const = 0;
};

class ThreadSleeper final : public Sleeper {
public:
    void sleep(std::chrono::milliseconds duration) const override;
    static const ThreadSleeper& shared();
};

} // namespace pelorin
