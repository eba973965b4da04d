#pragma once

namespace pelorin {

// The C library's heap of a short-lived worker program that reads or copies large PDFs.
struct ProcessHeap {
    // Keeps blocks of up to 32 MiB on the heap, and up to 64 MiB of freed room at its top,
    // instead of mapping each large block afresh and handing it back when it is freed. Writing a
    // PDF buffers every stream (a scanned page is a few MiB) in a block that grows and is freed
    // again: by default each one costs new pages, and so one page fault per 4 KiB, which on
    // virtual machines is most of the time of copying a large scan. Reading is alike: every
    // decoded stream and object table is such a block. Call once, at the start of the program;
    // the memory kept is returned when the program ends.
    static void reuseLargeBlocks();
};

} // namespace pelorin
