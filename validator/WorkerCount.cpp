/*
 * Works out how many threads to use from the processors, the memory and the amount of page
 * content. processors and memoryRoom ask the system, while withinMemory and forContent only
 * calculate: each divides a byte count by the cost or share of one thread and lets withOthers add
 * the quotient to the program's own thread. Nothing is remembered between calls.
 */
#include "validator/WorkerCount.h"

#include "core/base/MachineMemory.h"

#include <algorithm>
#include <fstream>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace pelorin::validator {

namespace {

// The address space the process has mapped, in bytes; 0 when the system does not say.
std::uint64_t mappedBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (!(statm >> pages) || pageSize <= 0) {
        return 0;
    }
    return pages * static_cast<std::uint64_t>(pageSize);
}

// `wanted` threads (at least 1), at most the program's own and `others` more.
int withOthers(int wanted, std::uint64_t others) {
    return static_cast<int>(
        std::clamp<std::uint64_t>(static_cast<std::uint64_t>(std::max(wanted, 1)), 1, 1 + others));
}

} // namespace

int WorkerCount::processors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        return std::max(CPU_COUNT(&allowed), 1);
    }
    return static_cast<int>(std::max(sysconf(_SC_NPROCESSORS_ONLN), 1L));
}

std::uint64_t WorkerCount::memoryRoom() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const std::uint64_t mapped = mappedBytes();
        // With a limit of 4 GiB and 1 GiB mapped the room is 1.5 GiB. The comparison keeps the
        // unsigned subtraction from wrapping.
        return limit.rlim_cur > mapped ? (limit.rlim_cur - mapped) / 2 : 0;
    }
    return static_cast<std::uint64_t>(std::max<std::int64_t>(MachineMemory::totalBytes(), 0)) / 2;
}

int WorkerCount::withinMemory(int wanted, std::uint64_t room, std::uint64_t documentBytes) {
    // A 16 MiB document costs 96 + 2 * 16 = 128 MiB per thread, so 1 GiB of room allows 8 threads
    // besides the program's own.
    const std::uint64_t perWorker = bytesPerWorker + bytesPerDocumentByte * documentBytes;
    return withOthers(wanted, room / perWorker);
}

int WorkerCount::forContent(int wanted, std::uint64_t contentBytes) {
    return withOthers(wanted, contentBytes / contentBytesPerWorker);
}

} // namespace pelorin::validator
