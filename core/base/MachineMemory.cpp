/*
 * Multiplies two sysconf answers in 64 bits; a failed query returns -1 and makes the result 0.
 */
#include "core/base/MachineMemory.h"

#include <unistd.h>

namespace pelorin::MachineMemory {

std::int64_t totalBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? std::int64_t{pages} * std::int64_t{pageSize} : 0;
}

} // namespace pelorin::MachineMemory
