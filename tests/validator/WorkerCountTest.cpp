/*
 * Checks the two limits on the number of worker threads, one set by the memory there is room for
 * and one by the amount of page content. Both limits keep at least one thread, even when none is
 * wanted, and neither goes above a wanted count of one or more.
 */
#include "validator/WorkerCount.h"

#include <gtest/gtest.h>

namespace pelorin::validator {
namespace {

constexpr std::uint64_t mebibyte = 1ULL << 20;

struct RoomCase {
    const char* name;
    int wanted;
    std::uint64_t room;
    std::uint64_t documentBytes;
    int threads;
};

// Each thread past the first needs its fixed share and twice the document's size.
TEST(WorkerCount, RunsNoMoreThreadsThanTheMemoryHasRoomFor) {
    // For a document of 1 MiB, a further thread costs the fixed share plus 2 MiB. A room of 3
    // shares and 1 MiB over gives 1 + 3 = 4 threads, as the remainder buys nothing.
    const std::uint64_t perMebibyteDocument = WorkerCount::bytesPerWorker + 2 * mebibyte;
    const RoomCase cases[] = {
        {"room for every thread", 8, 7 * perMebibyteDocument, mebibyte, 8},
        {"room for three more", 8, 3 * perMebibyteDocument + mebibyte, mebibyte, 4},
        {"no room", 8, 0, mebibyte, 1},
        {"a large document", 8, 4096 * mebibyte, 1024 * mebibyte, 2},
        {"fewer wanted than there is room for", 2, 4096 * mebibyte, mebibyte, 2},
        {"none wanted", 0, 4096 * mebibyte, mebibyte, 1},
    };
    for (const RoomCase& c : cases) {
        EXPECT_EQ(WorkerCount::withinMemory(c.wanted, c.room, c.documentBytes), c.threads)
            << c.name;
    }
}

// One thread more for each share of page content, never more than wanted.
TEST(WorkerCount, RunsNoMoreThreadsThanThePagesHaveContentFor) {
    // Taken from the class, so the rows on either side of the boundary still hold when the share
    // is retuned.
    const std::uint64_t share = WorkerCount::contentBytesPerWorker;
    const struct {
        const char* name;
        int wanted;
        std::uint64_t contentBytes;
        int threads;
    } cases[] = {
        {"no content", 8, 0, 1},
        {"less than a share", 8, share - 1, 1},
        {"one share", 8, share, 2},
        {"more shares than wanted", 8, 100 * share, 8},
        {"none wanted", 0, 100 * share, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkerCount::forContent(c.wanted, c.contentBytes), c.threads) << c.name;
    }
}

} // namespace
} // namespace pelorin::validator
