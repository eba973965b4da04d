#pragma once

#include "Pelorin/model/shell/Executor.h"

#include <QThreadPool>

namespace pelorin {

// Work on the process's shared thread pool, for a sheet's detached work that must not hold the
// sheet open: the pool, not the sheet, waits for the work it holds when the process ends, so the
// work must own everything it uses.
class SharedPoolExecutor final : public Executor {
public:
    void post(std::function<void()> work) override {
        QThreadPool::globalInstance()->start(std::move(work));
    }
};

} // namespace pelorin
