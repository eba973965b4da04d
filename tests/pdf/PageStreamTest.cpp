/*
 * Runs PageStream over small generated PDFs, with a callback that does one page's work and
 * take(page) as the reader's wait for the outcome. True means the callback finished, an exception
 * thrown in the callback comes out of take for that page alone, and false means that no worker
 * could open the document. The locals the callbacks capture are declared before the stream so that
 * they outlive it.
 */
#include "core/pdf/PageStream.h"

#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageFrame.h"

#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelorin {
namespace {

// A document whose page i (0-based) is 100 + i points wide.
SharedBytes pagesOfWidths(int count) {
    test::FixtureDocument pdf;
    for (int page = 0; page < count; ++page) {
        pdf.addPage({""}, pdf.resources(),
                    "<< /MediaBox [0 0 " + std::to_string(100 + page) + " 50] >>");
    }
    return SharedBytes(pdf.bytes());
}

TEST(PageStream, HandsEachPageToTheReaderInOrderWithItsOwnFailure) {
    const auto bytes = pagesOfWidths(9);
    for (const std::size_t workers : {1u, 2u, 8u}) {
        SCOPED_TRACE(workers);
        std::vector<double> widths(9);
        std::mutex openedMutex;
        std::vector<const PDFDocument*> documents;
        PageStream stream(bytes, 9, workers, 3, [&](PDFDocument& document, std::size_t page) {
            {
                // Callbacks can run on several workers at once, so the shared vector needs a lock;
                // widths needs none, because each page writes only its own element.
                const std::lock_guard lock(openedMutex);
                documents.push_back(&document);
            }
            if (page == 4) {
                throw std::runtime_error("page 4");
            }
            widths[page] = PageFrame::of(document, page).cropBox.x1;
        });
        for (std::size_t page = 0; page < 9; ++page) {
            if (page == 4) {
                EXPECT_THROW(stream.take(page), std::runtime_error);
                continue;
            }
            ASSERT_TRUE(stream.take(page));
            EXPECT_EQ(widths[page], 100.0 + static_cast<double>(page));
        }
        // Sorting puts equal addresses side by side so that unique can drop the repeats. With one
        // worker, all nine pages must have come with the same document.
        std::ranges::sort(documents);
        const auto distinct = std::ranges::unique(documents);
        documents.erase(distinct.begin(), distinct.end());
        EXPECT_LE(documents.size(), workers);
    }
}

// Workers never run more than `ahead` pages past the page the reader waits for, and a reader
// that stops early leaves the remaining pages undone.
TEST(PageStream, StaysWithinItsPagesAheadAndStopsWithTheReader) {
    const auto bytes = pagesOfWidths(40);
    std::atomic<std::size_t> reading{0};
    std::atomic<std::size_t> furthest{0};
    std::atomic<std::size_t> started{0};
    {
        PageStream stream(bytes, 40, 4, 3, [&](PDFDocument&, std::size_t page) {
            ++started;
            EXPECT_LT(page, reading.load() + 3);
            furthest = std::max(furthest.load(), page);
        });
        for (std::size_t page = 0; page < 10; ++page) {
            // Set before take: while the reader waits for page 5, a worker may already start page
            // 7, which must be below 5 + 3.
            reading = page;
            ASSERT_TRUE(stream.take(page));
        }
    }
    // The last page taken is 9, so the highest that may start is 9 + 2 = 11, which makes twelve
    // pages counting from 0.
    EXPECT_LE(furthest.load(), 11u);
    EXPECT_LE(started.load(), 12u);
}

TEST(PageStream, LeavesThePagesToTheReaderWhenNoWorkerCanOpenTheDocument) {
    const auto bytes = SharedBytes(test::PdfFixture::notPdf());
    bool worked = false;
    PageStream stream(bytes, 3, 4, 2, [&](PDFDocument&, std::size_t) { worked = true; });
    for (std::size_t page = 0; page < 3; ++page) {
        EXPECT_FALSE(stream.take(page));
    }
    EXPECT_FALSE(worked);
}

} // namespace
} // namespace pelorin
