#include "core/base/ReservedBytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace pelorin {

namespace {

// Smaller buffers are left to the ordinary page faults: asking costs more than it saves.
constexpr std::size_t smallestPrepared = std::size_t{8} << 20;

// Backs the whole pages inside [start, start + size) with memory now, in one call. Advice only: an
// error leaves the memory as it was. Huge pages are not asked for: where memory is fragmented,
// assembling them stalls longer than the faults they save.
void prepare(std::uint8_t* start, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(start) + size) / page * page;
    if (end <= begin)
        return;
    void* const pages = reinterpret_cast<void*>(begin);
    ::madvise(pages, end - begin, MADV_POPULATE_WRITE);
}

} // namespace

Bytes reservedBytes(std::size_t capacity) {
    Bytes bytes;
    bytes.reserve(capacity);
    if (capacity >= smallestPrepared)
        prepare(bytes.data(), bytes.capacity());
    return bytes;
}

} // namespace pelorin
