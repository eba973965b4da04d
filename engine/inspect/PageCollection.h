#pragma once

#include "core/pdf/PageContent.h"
#include "engine/inspect/ColorSection.h"
#include "engine/inspect/MarkOwners.h"
#include "engine/inspect/MarkSection.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace pelorin {
class PDFDocument;
class PageStream;
} // namespace pelorin

namespace pelorin::engine {

// One page as it is handed to the reader: its content as the content collector reads it, less
// what it bars (BarredContent), and what the marks and colour sections read from that, so that
// the reader is left only to join them.
struct PreparedPage {
    PageContent content;
    MarkSection::Page marks;
    ColorSection::Page colors;
};

// The pages of a document, prepared for one reader that takes them in page order. With more
// than one worker, worker threads prepare pages ahead of the reader, each over its own copy of
// the document opened from the same bytes; with one, the reader's document prepares each page
// as it is taken. A prepared page is the same either way, since it depends only on the bytes
// and on the marks' owners.
//
// The workers start at once, so that they collect the first pages while the reader still reads
// the tag tree that the marks need: until `readMarksBy` names the owners, a worker leaves a
// page's marks unread, and `readMarksBy` reads those of every page left so side by side.
class PageCollection {
public:
    PageCollection(PDFDocument& document, std::size_t workers);
    ~PageCollection();
    PageCollection(const PageCollection&) = delete;
    PageCollection& operator=(const PageCollection&) = delete;

    // The owners the marks of every page are read over, from now on; called once, before the
    // first `take`. They must outlive the collection. Reads the marks of the pages collected so
    // far on as many threads as there are workers.
    void readMarksBy(const MarkOwners& owners);

    // Page `pageIndex` (0-based; pages are taken in increasing order). Throws what
    // ContentCollector::collect throws for it.
    PreparedPage take(std::size_t pageIndex);

    // qpdf had to recover from damage that can lose content (ReadingWarnings) while a worker's
    // copy collected one of the pages taken so far. Warnings while the reader's own document
    // collects stay on that document, as they would without workers.
    bool recovered() const { return recovered_; }

private:
    PreparedPage prepare(PDFDocument& document, std::size_t pageIndex) const;
    static void readMarks(PreparedPage& page, std::size_t pageIndex, const MarkOwners& owners);

    struct Slot {
        std::optional<PreparedPage> page;
        bool marked = false; // its marks are read
        bool warned = false;
    };

    PDFDocument& document_;
    const std::size_t workers_;
    std::mutex ownersMutex_;
    const MarkOwners* owners_ = nullptr; // written under ownersMutex_, once
    std::vector<std::size_t> unmarked_;  // pages collected before the owners were named
    std::vector<Slot> slots_;
    std::unique_ptr<PageStream> stream_;
    bool recovered_ = false;
};

} // namespace pelorin::engine
