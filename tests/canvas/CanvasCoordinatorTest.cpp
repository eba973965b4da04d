#include "Pelorin/ui/widgets/canvas/CanvasCoordinator.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

const Uuid projectA = *Uuid::parse("00000000-0000-0000-0000-00000000000A");
const Uuid projectB = *Uuid::parse("00000000-0000-0000-0000-00000000000B");

// Shows document "original" of project A, on request of page 3 by selection "n3".
const CanvasMemory shown{"original", projectA, 3, "n3"};

CanvasContent content(std::string identity, std::optional<Uuid> project,
                      std::optional<std::int64_t> page, std::optional<std::string> selection) {
    CanvasContent result;
    result.identity = std::move(identity);
    result.projectId = project;
    result.page = page;
    result.selectionId = std::move(selection);
    return result;
}

struct Case {
    const char* name;
    CanvasContent content;
    int currentPage;
    int pageCount;
    CanvasPlan plan;
    std::optional<int> destination;
};

TEST(CanvasCoordinatorTest, FollowsDocumentsAndPageRequests) {
    const Case cases[] = {
        {"unchanged content does nothing, whatever page the user is on",
         content("original", projectA, 3, "n3"),
         7,
         10,
         {false, 1, false, shown},
         std::nullopt},
        {"another project: page 1, the old request forgotten, the same page asked anew",
         content("other", projectB, 3, "n3"),
         7,
         10,
         {true, 1, true, {"other", projectB, 3, "n3"}},
         2},
        {"another project without a request shows page 1",
         content("other", projectB, {}, {}),
         7,
         10,
         {true, 1, false, {"other", projectB, {}, {}}},
         0},
        {"closing the project: no project is another project",
         content("", {}, {}, {}),
         7,
         0,
         {true, 1, false, {"", {}, {}, {}}},
         std::nullopt},
        {"another document of the project keeps the page and the request",
         content("checked", projectA, 3, "n3"),
         7,
         10,
         {true, 7, false, {"checked", projectA, 3, "n3"}},
         6},
        {"a shorter document shows its last page",
         content("checked", projectA, 3, "n3"),
         7,
         4,
         {true, 7, false, {"checked", projectA, 3, "n3"}},
         3},
        {"a new page is gone to",
         content("original", projectA, 5, "n5"),
         7,
         10,
         {false, 1, true, {"original", projectA, 5, "n5"}},
         4},
        {"the same page for a new selection is gone to again",
         content("original", projectA, 3, "n9"),
         7,
         10,
         {false, 1, true, {"original", projectA, 3, "n9"}},
         2},
        {"a request withdrawn is remembered and moves nothing",
         content("original", projectA, {}, {}),
         7,
         10,
         {false, 1, true, {"original", projectA, {}, {}}},
         std::nullopt},
        {"page 0 is remembered and moves nothing",
         content("original", projectA, 0, "n0"),
         7,
         10,
         {false, 1, true, {"original", projectA, 0, "n0"}},
         std::nullopt},
        {"a negative page is remembered and moves nothing",
         content("original", projectA, -2, "n0"),
         7,
         10,
         {false, 1, true, {"original", projectA, -2, "n0"}},
         std::nullopt},
        {"a page beyond the end is remembered and moves nothing",
         content("original", projectA, 11, "n0"),
         7,
         10,
         {false, 1, true, {"original", projectA, 11, "n0"}},
         std::nullopt},
        {"the last page is gone to",
         content("original", projectA, 10, "n0"),
         7,
         10,
         {false, 1, true, {"original", projectA, 10, "n0"}},
         9},
        {"an unreadable document goes nowhere",
         content("broken", projectA, 5, "n5"),
         7,
         0,
         {true, 7, true, {"broken", projectA, 5, "n5"}},
         std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const CanvasPlan plan = CanvasCoordinator::plan(shown, row.content, row.currentPage);
        EXPECT_EQ(plan, row.plan);
        EXPECT_EQ(CanvasCoordinator::destination(plan, row.pageCount), row.destination);
    }
}

TEST(CanvasCoordinatorTest, APdfShownWhileOpeningBecomesItsProjectsDocument) {
    // Shown before its project existed, with the user on page 7 of it.
    const CanvasMemory opening{"hash", std::nullopt, std::nullopt, std::nullopt};
    const Case cases[] = {
        {"the project of the same bytes keeps the document and the page, its request taken as met",
         content("hash", projectA, 1, "first"),
         7,
         10,
         {false, 1, false, {"hash", projectA, 1, "first"}},
         std::nullopt},
        {"a project of other bytes is another document: page 1",
         content("other", projectA, 1, "first"),
         7,
         10,
         {true, 1, true, {"other", projectA, 1, "first"}},
         0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const CanvasPlan plan = CanvasCoordinator::plan(opening, row.content, row.currentPage);
        EXPECT_EQ(plan, row.plan);
        EXPECT_EQ(CanvasCoordinator::destination(plan, row.pageCount), row.destination);
    }
    // Bytes of unknown identity are never taken for the project's.
    EXPECT_TRUE(CanvasCoordinator::plan({}, content("", projectA, {}, {}), 1).replace);
}

} // namespace
} // namespace pelorin::test
