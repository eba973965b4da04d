#include "core/pdf/PageWorkers.h"

#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageStream.h"

#include <algorithm>
#include <optional>
#include <thread>

namespace pelorin {

std::size_t PageWorkers::defaultThreads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

void PageWorkers::forEach(const SharedBytes& bytes, const std::function<void(std::size_t)>& prepare,
                          const std::function<void(PDFDocument&, std::size_t)>& work,
                          std::size_t threads) {
    std::optional<PDFDocument> own(std::in_place, bytes);
    const std::size_t pageCount = own->pageCount();
    prepare(pageCount);
    const std::size_t wanted = std::min(threads == 0 ? defaultThreads() : threads, pageCount);
    // Every page may run ahead of the one taken: results wait in the caller's own slots.
    PageStream stream(bytes, pageCount, wanted, pageCount, work);
    for (std::size_t page = 0; page < pageCount; ++page) {
        // A page no worker is left to do (none could open its own document) is done here.
        if (!stream.take(page)) {
            work(*own, page);
        }
    }
}

} // namespace pelorin
