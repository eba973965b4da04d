#pragma once

#include "Pelorin/model/shell/Executor.h"

#include <QThreadPool>

namespace pelorin {

// The application's executor: work runs on a pool of its own, which finishes the work it holds
// before it goes away.
class ThreadPoolExecutor final : public Executor {
public:
    void post(std::function<void()> work) override { pool_.start(std::move(work)); }

private:
    QThreadPool pool_;
};

} // namespace pelorin
