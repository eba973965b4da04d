/*
 * Checks the time, worker memory and validator heap allowances computed from a document's size.
 * Each table pairs ordinary sizes with zero, negative and largest values, so floors, ceilings and
 * overflow are covered along with the formulas.
 */
#include "core/model/DocumentLimits.h"

#include <gtest/gtest.h>

#include <limits>

namespace pelorin {
namespace {

constexpr std::int64_t mebibyte = 1'048'576;
constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max();

TEST(DocumentLimits, TimeBudgets) {
    struct Case {
        std::int64_t bytes, pages, budget;
    };
    const Case cases[] = {
        {0, 0, 90},   {10 * mebibyte, 20, 101}, {250 * mebibyte, 1000, 515}, {0, 2000, 600},
        {-5, -5, 90}, {huge, huge, 600},
    };
    // The byte and page counts are printed on failure because the rows have no names.
    for (const auto& c : cases) {
        EXPECT_EQ(DocumentLimits::cpuBudget(c.bytes, c.pages), c.budget)
            << c.bytes << " " << c.pages;
    }
    EXPECT_EQ(DocumentLimits::workerTimeout(10 * mebibyte, std::nullopt),
              static_cast<double>(DocumentLimits::cpuBudget(10 * mebibyte, 1000)) + 15.0);
    EXPECT_EQ(DocumentLimits::workerTimeout(0, 0), 105.0);
    EXPECT_DOUBLE_EQ(DocumentLimits::validatorTimeout(10 * mebibyte, 100), 2.0 + 20.0 + 120.0);
}

TEST(DocumentLimits, WorkerMemory) {
    constexpr std::int64_t gibibyte = 1024 * mebibyte;
    struct Case {
        std::int64_t bytes, pages, machine, memory;
    };
    // 250 MiB and 1000 pages ask for 5024 MiB. A 4 GiB machine cuts that to 3 GiB, but on a 1 GiB
    // machine the floor of 1 GiB wins over the three-quarter share. A machine size of 0 sets no
    // share at all, and 768 GiB is the result for the largest inputs.
    const Case cases[] = {
        {0, 0, 16 * gibibyte, gibibyte},
        {250 * mebibyte, 1000, 64 * gibibyte, (1024 + 2000 + 2000) * mebibyte},
        {250 * mebibyte, 1000, 4 * gibibyte, 3 * gibibyte},         // three quarters of the machine
        {0, 0, gibibyte, gibibyte},                                 // never below 1 GiB
        {250 * mebibyte, 1000, 0, (1024 + 2000 + 2000) * mebibyte}, // machine unknown
        {-5, -5, -5, gibibyte},
        {huge, huge, huge, 768 * gibibyte},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DocumentLimits::workerMemoryBytes(c.bytes, c.pages, c.machine), c.memory)
            << c.bytes << " " << c.pages << " " << c.machine;
    }
}

TEST(DocumentLimits, ValidatorHeap) {
    struct Case {
        std::int64_t pages, nodes, megabytes;
    };
    // One page with ten nodes is enough to move the result from 512 to 513.
    const Case cases[] = {
        {1, 10, 513}, {5000, 0, 2048},    {0, 100'000, 2048},
        {0, 49, 512}, {huge, huge, 2048}, {-1, -1, 512},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DocumentLimits::validatorHeapMegabytes(c.pages, c.nodes), c.megabytes)
            << c.pages << " " << c.nodes;
    }
}

} // namespace
} // namespace pelorin
