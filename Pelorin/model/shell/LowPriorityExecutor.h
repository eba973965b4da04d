#pragma once

#include "Pelorin/model/shell/Executor.h"

#include <QThreadPool>

namespace pelorin {

// Work that should give way to the person's own, such as the advisory scan: a pool of its own
// whose threads run with a lower scheduling priority (a higher nice value) than the rest of the
// application. The pool finishes the work it holds before it goes away.
class LowPriorityExecutor final : public Executor {
public:
    static constexpr int niceness = 10;

    void post(std::function<void()> work) override;

private:
    QThreadPool pool_;
};

} // namespace pelorin
