#include "core/pdf/PageWorkers.h"

#include "core/pdf/PDFDocument.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace pelorin {

std::size_t PageWorkers::defaultThreads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

void PageWorkers::forEach(const SharedBytes& bytes, const std::function<void(std::size_t)>& prepare,
                          const std::function<void(PDFDocument&, std::size_t)>& work,
                          std::size_t threads) {
    PDFDocument first(bytes);
    const std::size_t pageCount = first.pageCount();
    prepare(pageCount);
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failures(pageCount);
    const auto takePages = [&](PDFDocument& document) {
        for (std::size_t page = next++; page < pageCount; page = next++) {
            try {
                work(document, page);
            } catch (...) {
                failures[page] = std::current_exception();
            }
        }
    };
    const std::size_t wanted = std::min(threads == 0 ? defaultThreads() : threads, pageCount);
    {
        std::vector<std::jthread> helpers;
        for (std::size_t i = 1; i < wanted; ++i) {
            helpers.emplace_back([&] {
                // A helper that cannot open its own document leaves its share to the others:
                // the calling thread takes pages until none are left.
                try {
                    PDFDocument own(bytes);
                    takePages(own);
                } catch (...) {
                }
            });
        }
        takePages(first);
    }
    for (const auto& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace pelorin
