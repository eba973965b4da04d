#pragma once

#include <cstdint>

namespace pelorin::validator {

// How many threads read a document's pages at once: by default one per processor the program
// may run on, and never more than the memory it may still take has room for, each thread
// holding its own copy of the document's objects.
struct WorkerCount {
    // What one thread needs besides its share of the document: its stack and the C library's
    // heap arena, which claims address space in blocks of 64 MiB.
    static constexpr std::uint64_t bytesPerWorker = 96ULL << 20;
    // And per byte of the document: the objects it reads, an object stream or a page's content
    // decoded.
    static constexpr std::uint64_t bytesPerDocumentByte = 2;
    // The page content, as stored in the file, that one more thread must have to read for its
    // own copy of the document (opened and its page tree read again) to pay.
    static constexpr std::uint64_t contentBytesPerWorker = 256ULL << 10;

    // The processors this process may run on (its CPU affinity); at least 1.
    static int processors();
    // The memory the process may still take for more threads: half of what its address-space
    // limit leaves, or without a limit half of the computer's memory.
    static std::uint64_t memoryRoom();
    // `wanted` threads (at least 1), fewer when `room` bytes of memory cannot hold them all: the
    // first thread is the program's own.
    static int withinMemory(int wanted, std::uint64_t room, std::uint64_t documentBytes);
    // `wanted` threads (at least 1), fewer when the pages' `contentBytes` cannot keep them all
    // busy: the first thread, and one more per `contentBytesPerWorker`.
    static int forContent(int wanted, std::uint64_t contentBytes);
};

} // namespace pelorin::validator
