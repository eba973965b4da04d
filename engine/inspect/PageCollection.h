#pragma once

#include "core/pdf/PageContent.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace pelorin {
class PDFDocument;
class PageStream;
} // namespace pelorin

namespace pelorin::engine {

// The content of a document's pages as the content collector reads them, for one reader that
// takes them in page order. With more than one worker, worker threads collect pages ahead of
// the reader, each over its own copy of the document opened from the same bytes; with one, the
// reader's document collects each page as it is taken. The content of a page is the same
// either way, since it depends only on the bytes.
class PageCollection {
public:
    PageCollection(PDFDocument& document, std::size_t workers);
    ~PageCollection();
    PageCollection(const PageCollection&) = delete;
    PageCollection& operator=(const PageCollection&) = delete;

    // The content of page `pageIndex` (0-based; pages are taken in increasing order). Throws
    // what ContentCollector::collect throws for it.
    PageContent take(std::size_t pageIndex);

    // qpdf had to recover from damage (it warned) while a worker's copy collected one of the
    // pages taken so far. Warnings while the reader's own document collects stay on that
    // document, as they would without workers.
    bool recovered() const { return recovered_; }

private:
    struct Slot {
        std::optional<PageContent> content;
        bool warned = false;
    };

    PDFDocument& document_;
    std::vector<Slot> slots_;
    std::unique_ptr<PageStream> stream_;
    bool recovered_ = false;
};

} // namespace pelorin::engine
