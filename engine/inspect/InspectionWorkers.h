#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pelorin::engine {

// How many threads collect a document's pages at once. Each worker holds its own open copy of the
// document, its own stack and heap arena, and the pages it has collected ahead of the reader, so
// the count is bounded by the memory this process may still take as well as by the cores.
struct InspectionWorkers {
    // A whole number from 1 to `maximumWorkers` in this environment variable sets the count (for
    // measurements and tests); the memory bound still holds.
    static constexpr const char* variable = "PELORIN_ENGINE_WORKERS";
    static constexpr std::size_t maximumWorkers = 64;

    // What the count is chosen from.
    struct Machine {
        std::optional<std::size_t> requested; // from the environment variable
        std::size_t cores = 1;                // the cores this process may run on
        // Bytes this process may still allocate: the least of its address-space limit less what
        // it has mapped, and the memory the system has available.
        std::uint64_t freeBytes = 0;
    };

    // The memory one worker may take for a document of `documentBytes`.
    static std::uint64_t budgetPerWorker(std::uint64_t documentBytes);

    // At least 1: the requested count, else one per core; at most one per page, and no more
    // than half of the free memory holds at `budgetPerWorker` each (one worker needs none, as
    // the reader's own document does its pages then).
    static std::size_t choose(const Machine& machine, std::size_t pages,
                              std::uint64_t documentBytes);

    // This process's machine, read now.
    static Machine current();

    // choose(current(), ...).
    static std::size_t forDocument(std::size_t pages, std::uint64_t documentBytes);

    // Threads that write a reply side by side: the requested count, else one per core. Writing
    // needs no copy of the document, so memory does not bound them.
    static std::size_t forReply();
};

} // namespace pelorin::engine
