#pragma once

#include "core/base/Bytes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace pelorin {

class PDFDocument;

// Work over every page of one document on several threads at once, as a PageStream whose reader
// only collects: each thread opens its own PDFDocument over the shared bytes and takes the next
// page not yet taken, so uneven pages keep every thread busy.
struct PageWorkers {
    // Threads used when none are asked for: one per core.
    static std::size_t defaultThreads();

    // Calls `work(document, pageIndex)` once for every page, on up to `threads` threads (0: one
    // per core), and returns the results in page order. Throws PDFError when the bytes do not
    // open; when work fails on some pages, the failure of the lowest of them is thrown and the
    // pages after it are left undone.
    template <typename Work>
    static auto map(const SharedBytes& bytes, Work work, std::size_t threads = 0) {
        using Result = std::invoke_result_t<Work&, PDFDocument&, std::size_t>;
        std::vector<std::optional<Result>> slots;
        forEach(
            bytes, [&](std::size_t pageCount) { slots.resize(pageCount); },
            [&](PDFDocument& document, std::size_t page) { slots[page] = work(document, page); },
            threads);
        std::vector<Result> results;
        results.reserve(slots.size());
        for (auto& slot : slots) {
            results.push_back(std::move(*slot));
        }
        return results;
    }

    // The untyped core of map: `prepare(pageCount)` runs once before any work.
    static void forEach(const SharedBytes& bytes, const std::function<void(std::size_t)>& prepare,
                        const std::function<void(PDFDocument&, std::size_t)>& work,
                        std::size_t threads);
};

} // namespace pelorin
