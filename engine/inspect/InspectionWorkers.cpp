/*
 * Decides how many workers share the inspection of a document and how many threads write its
 * reply. The machine is described afresh on each call by a requested count from the environment,
 * the usable cores and the free memory; choose then turns that description into a number without
 * asking the system anything itself. Every failed lookup has a fallback, so the count is always at
 * least one.
 */
#include "engine/inspect/InspectionWorkers.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <thread>

namespace pelorin::engine {

namespace {

constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;
// A thread's heap arena (the C library reserves 64 MiB of address space for each), its stack
// and the fixed part of an open document.
constexpr std::uint64_t fixedPerWorker = 96 * mebibyte;
constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();

// The whole text must be a number from 1 to maximumWorkers. Values such as "4x", " 4", "0" or one
// too large to hold are ignored as if the variable were unset.
std::optional<std::size_t> requestedWorkers() {
    const char* value = std::getenv(InspectionWorkers::variable);
    if (value == nullptr) {
        return std::nullopt;
    }
    const std::string_view text(value);
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < 1 ||
        count > InspectionWorkers::maximumWorkers) {
        return std::nullopt;
    }
    return count;
}

std::size_t usableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // The affinity mask counts only the cores this process may run on, which can be fewer than the
    // machine has.
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        return static_cast<std::size_t>(std::max(CPU_COUNT(&cores), 1));
    }
    // hardware_concurrency may return 0 when the number is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

// The address space this process may still map under its limit.
std::uint64_t addressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return unlimited;
    }
    std::ifstream statm("/proc/self/statm");
    std::uint64_t mappedPages = 0;
    if (!(statm >> mappedPages)) {
        // A limit is set but its use is unknown; zero makes choose settle on one worker.
        return 0;
    }
    const auto mapped = mappedPages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
}

// MemAvailable of /proc/meminfo.
std::uint64_t memoryAvailable() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kibibytes = 0;
    std::string unit;
    while (meminfo >> key >> kibibytes >> unit) {
        if (key == "MemAvailable:") {
            return kibibytes * 1024;
        }
    }
    return unlimited;
}

} // namespace

std::uint64_t InspectionWorkers::budgetPerWorker(std::uint64_t documentBytes) {
    return fixedPerWorker + documentBytes * 2;
}

// A requested count replaces the cores but is still held down by pages and memory. Only half the
// free memory is shared out: with 8 cores, 10 pages, a 16 MiB document and 1 GiB free, each worker
// needs 96 + 32 = 128 MiB, so 512 / 128 gives 4 workers.
std::size_t InspectionWorkers::choose(const Machine& machine, std::size_t pages,
                                      std::uint64_t documentBytes) {
    std::size_t count =
        std::clamp<std::size_t>(machine.requested.value_or(machine.cores), 1, maximumWorkers);
    count = std::min(count, std::max<std::size_t>(pages, 1));
    if (count > 1) {
        const auto affordable = machine.freeBytes / 2 / budgetPerWorker(documentBytes);
        // The minimum is taken in 64 bits before the cast, so a huge affordable count cannot be
        // cut short.
        count = static_cast<std::size_t>(
            std::min<std::uint64_t>(count, std::max<std::uint64_t>(affordable, 1)));
    }
    return count;
}

InspectionWorkers::Machine InspectionWorkers::current() {
    return {requestedWorkers(), usableCores(), std::min(addressSpaceLeft(), memoryAvailable())};
}

std::size_t InspectionWorkers::forDocument(std::size_t pages, std::uint64_t documentBytes) {
    return choose(current(), pages, documentBytes);
}

// Neither pages nor free memory limit this count.
std::size_t InspectionWorkers::forReply() {
    const auto machine = current();
    return std::max<std::size_t>(machine.requested.value_or(machine.cores), 1);
}

} // namespace pelorin::engine
