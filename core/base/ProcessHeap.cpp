#include "core/base/ProcessHeap.h"

#include <malloc.h>

namespace pelorin {

namespace {

// The largest threshold the C library accepts on 64-bit systems.
constexpr int largestHeapBlock = 32 << 20;
constexpr int keptFreeRoom = 64 << 20;

} // namespace

void ProcessHeap::reuseLargeBlocks() {
    // Advice only: where the library declines a setting, the heap behaves as before.
    ::mallopt(M_MMAP_THRESHOLD, largestHeapBlock);
    ::mallopt(M_TRIM_THRESHOLD, keptFreeRoom);
}

} // namespace pelorin
