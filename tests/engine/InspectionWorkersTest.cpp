#include "engine/inspect/InspectionWorkers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pelorin::engine {
namespace {

constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;
constexpr std::uint64_t gibibyte = mebibyte << 10;

TEST(InspectionWorkers, ChoosesTheRequestedOrOnePerCoreWithinPagesAndMemory) {
    const std::uint64_t document = 4 * mebibyte;
    const auto perWorker = InspectionWorkers::budgetPerWorker(document);
    struct Case {
        const char* name;
        InspectionWorkers::Machine machine;
        std::size_t pages;
        std::size_t expected;
    };
    const Case cases[] = {
        {"one per core", {std::nullopt, 6, 16 * gibibyte}, 141, 6},
        {"requested beyond the cores", {8, 2, 16 * gibibyte}, 141, 8},
        {"requested one", {1, 8, 16 * gibibyte}, 141, 1},
        {"no more than the pages", {std::nullopt, 8, 16 * gibibyte}, 3, 3},
        {"a document without pages", {std::nullopt, 8, 16 * gibibyte}, 0, 1},
        {"half the free memory", {std::nullopt, 8, 6 * perWorker + 1}, 141, 3},
        {"too little memory for two", {8, 8, 3 * perWorker}, 141, 1},
        {"no free memory", {std::nullopt, 8, 0}, 141, 1},
        {"no more than the maximum",
         {500, 500, 1024 * gibibyte},
         1000,
         InspectionWorkers::maximumWorkers},
    };
    for (const auto& [name, machine, pages, expected] : cases) {
        EXPECT_EQ(InspectionWorkers::choose(machine, pages, document), expected) << name;
    }
    EXPECT_GT(InspectionWorkers::budgetPerWorker(100 * mebibyte), perWorker);
}

TEST(InspectionWorkers, ReadsAWholeCountFromTheEnvironment) {
    const struct {
        const char* value;
        std::optional<std::size_t> requested;
    } cases[] = {{"3", 3},
                 {"1", 1},
                 {"64", 64},
                 {"0", std::nullopt},
                 {"65", std::nullopt},
                 {"2x", std::nullopt},
                 {"", std::nullopt},
                 {"-2", std::nullopt}};
    for (const auto& [value, requested] : cases) {
        setenv(InspectionWorkers::variable, value, 1);
        EXPECT_EQ(InspectionWorkers::current().requested, requested) << value;
    }
    unsetenv(InspectionWorkers::variable);
    const auto machine = InspectionWorkers::current();
    EXPECT_FALSE(machine.requested);
    EXPECT_GE(machine.cores, 1u);
    EXPECT_GT(machine.freeBytes, 0u);
}

} // namespace
} // namespace pelorin::engine
