#include "Pelorin/model/shell/LowPriorityExecutor.h"

#include <sys/resource.h>
#include <unistd.h>

namespace pelorin {

void LowPriorityExecutor::post(std::function<void()> work) {
    pool_.start([work = std::move(work)] {
        // On Linux the nice value belongs to the thread. The pool's threads only ever run this
        // kind of work, so the value stays lowered for them; a refusal leaves the work at the
        // normal priority.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), niceness);
        work();
    });
}

} // namespace pelorin
