/*
 * Builds small table plans in memory, turns them into a TableGrid and checks either the sentence
 * it refuses them with or the rows, columns, slots and cells it lays out. Refusals come from
 * constructing the grid, so a refused shape needs nothing more than its plan and the table's id.
 * The plan helpers return fresh values, which lets one case alter a plan without touching another.
 * The remaining tests cover placement around spans, row order across groups and the largest
 * accepted sizes.
 */
#include "core/structure/TableGrid.h"

#include "tests/structure/PlanTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin {
namespace {

using namespace test;

// The sentences are compared whole, so a change to the wording or punctuation TableGrid uses has
// to be repeated here.
constexpr const char* selectTable = "Select a table to open its grid.";
constexpr const char* groupNonRow =
    "A table row group contains a non-row element. Repair its hierarchy first.";
constexpr const char* outsideRows = "A table contains an element outside its rows. Move captions "
                                    "outside the table before opening the grid.";
constexpr const char* rowCount = "The grid supports tables with 1 to 100 rows.";
constexpr const char* onlyCells = "Each row must contain only header or data cells.";
constexpr const char* beyond =
    "A cell span extends beyond the grid. Correct the span in the structure inspector.";
constexpr const char* acrossGroups = "A cell cannot span separate table row groups. Keep the span "
                                     "within its header, body or footer group.";
constexpr const char* overlap = "Table cells overlap. Correct their spans before editing the grid.";
constexpr const char* gaps = "The declared rows and spans leave gaps in the grid. Repair the "
                             "missing cells or spans first.";

// The grid is built only for what its constructor throws, then dropped. An accepted table would
// give "no failure", the text sentenceOf returns when nothing is thrown.
std::string gridSentence(const Plan& plan, const std::string& table = "T") {
    return sentenceOf([&] { TableGrid grid(plan, table); });
}

struct Shape {
    const char* name;
    std::function<Plan()> plan;
    const char* sentence;
};

// Takes the plan by value, so the caller's copy keeps its spans. The counts are 64-bit so that
// cases can pass 2^62 and INT64_MAX unchanged.
Plan withSpan(Plan plan, const std::string& cell, std::int64_t rows, std::int64_t columns) {
    find(plan, cell).rowSpan = rows;
    find(plan, cell).colSpan = columns;
    return plan;
}

// A table whose rows stand in a THead ("R0") and a TBody ("R1").
Plan grouped() {
    Plan plan = tablePlan({{"a", "b"}, {"c", "d"}});
    // The positions depend on the order tablePlan emits: "head" lands at index 2, and "body" at
    // index 3, directly after it. Giving the rows new parents below leaves their places in the
    // vector alone.
    plan.insert(plan.begin() + 2, element("head", "THead", "T"));
    plan.insert(plan.begin() + 3, element("body", "TBody", "T"));
    find(plan, "R0").parent = "head";
    find(plan, "R1").parent = "body";
    return plan;
}

// One cell per row, named from "c0"; manyRows(101) ends at "c100", one row over the limit, while
// manyRows(100) is accepted further down.
Plan manyRows(int rows) {
    std::vector<std::vector<std::string>> cells;
    for (int row = 0; row < rows; ++row)
        cells.push_back({"c" + std::to_string(row)});
    return tablePlan(cells);
}

TEST(TableGrid, ShapesThatAreNotGridsAreRefused) {
    // Where a plan has more than one fault, the expected sentence also fixes which check speaks
    // first.
    const Shape shapes[] = {
        {"a row id",
         [] {
             Plan plan = tablePlan({{"a"}});
             // The id still exists but no longer names a table, which gives the same sentence as
             // the unknown id "nothing" after the loop.
             find(plan, "T").role = "TR";
             return plan;
         },
         selectTable},
        {"a caption in the table",
         [] {
             Plan plan = tablePlan({{"a"}});
             plan.push_back(element("cap", "Caption", "T"));
             return plan;
         },
         outsideRows},
        {"a P in a row group before a caption",
         [] {
             // Two faults at once: a P inside the TBody and a caption directly under the table.
             // The row group's sentence must win over the one for elements outside rows.
             Plan plan = grouped();
             plan.push_back(element("p", "P", "body"));
             plan.push_back(element("cap", "Caption", "T"));
             return plan;
         },
         groupNonRow},
        {"no rows", [] { return Plan{element("T", "Table")}; }, rowCount},
        {"101 rows", [] { return manyRows(101); }, rowCount},
        {"a P in a row",
         [] {
             Plan plan = tablePlan({{"a"}});
             find(plan, "a").role = "P";
             return plan;
         },
         onlyCells},
        {"rows without cells",
         [] {
             // Two rows are within the row limit and hold no wrong child, so an empty row passes
             // those checks and is refused as a gap.
             return tablePlan({{}, {}});
         },
         gaps},
        {"row span past the last row",
         [] {
             // "b" stands in the last of two rows, so a span of 2 would need a third row.
             return withSpan(tablePlan({{"a"}, {"b"}}), "b", 2, 1);
         },
         beyond},
        {"span of 0", [] { return withSpan(tablePlan({{"a"}}), "a", 0, 1); }, beyond},
        {"row span of 2^62",
         [] { return withSpan(tablePlan({{"a"}}), "a", std::int64_t{1} << 62, 1); }, beyond},
        {"largest row span", [] { return withSpan(tablePlan({{"a"}}), "a", INT64_MAX, 1); },
         beyond},
        {"column span of 2^62 after a cell",
         [] {
             // "a" takes column 0, so "b" starts at column 1 and its huge span is measured from
             // there.
             return withSpan(tablePlan({{"a", "b"}}), "b", 1, std::int64_t{1} << 62);
         },
         beyond},
        {"101 columns",
         [] {
             // Column 0 for "a" plus 100 columns for "b" makes 101. A lone cell spanning 100 is
             // accepted in CompleteShapesAtTheLimits.
             return withSpan(tablePlan({{"a", "b"}}), "b", 1, 100);
         },
         beyond},
        {"span from THead into TBody", [] { return withSpan(grouped(), "a", 2, 1); }, acrossGroups},
        {"column span into a row span",
         [] {
             // "b" covers column 1 of both rows. "c" starts at column 0 of the second row and
             // spans 2, so it runs into "b" at column 1.
             Plan plan = withSpan(tablePlan({{"a", "b"}, {"c", "d"}}), "b", 2, 1);
             return withSpan(plan, "c", 1, 2);
         },
         overlap},
        {"ragged rows",
         [] {
             // The first row makes the grid three columns wide, and the second fills only two,
             // leaving its last slot empty.
             return tablePlan({{"a", "b", "c"}, {"d", "e"}});
         },
         gaps},
        {"1,001 cells",
         [] {
             // Ten full rows of 100 cells and an eleventh of one cell spanning all columns.
             std::vector<std::vector<std::string>> rows(11);
             // Integer division sends cells 0 to 99 to row 0 and 900 to 999 to row 9.
             for (int cell = 0; cell < 1000; ++cell)
                 rows[static_cast<std::size_t>(cell / 100)].push_back(std::to_string(cell));
             rows.back().push_back("extra");
             // With this span the 11 rows are all 100 columns wide and leave no hole, so the case
             // turns on the number of cells, not on the layout. It shares the sentence used for
             // gaps.
             return withSpan(tablePlan(rows), "extra", 1, 100);
         },
         gaps},
    };
    for (const Shape& shape : shapes)
        EXPECT_EQ(gridSentence(shape.plan()), shape.sentence) << shape.name;
    EXPECT_EQ(gridSentence(tablePlan({{"a"}}), "nothing"), selectTable);
}

TEST(TableGrid, RowSpansPlaceLaterCellsToTheirRight) {
    // "a" holds column 0 of both rows, so "c", though first in its own row, moves to column 1. The
    // slots repeat "a" once per row covered, while the cell list holds it once.
    const Plan plan = withSpan(tablePlan({{"a", "b"}, {"c"}}), "a", 2, 1);
    const TableGrid grid(plan, "T");
    EXPECT_EQ(grid.columns(), 2);
    EXPECT_EQ(grid.rowIDs(), (Ids{"R0", "R1"}));
    EXPECT_EQ(grid.slots(), (std::vector<Ids>{{"a", "b"}, {"a", "c"}}));
    // ASSERT stops the test here if the count is wrong, because the next lines index into the
    // list.
    ASSERT_EQ(grid.cells().size(), 3U);
    EXPECT_EQ(grid.cells()[2].id(), "c");
    EXPECT_EQ(grid.cells()[2].column, 1);
    EXPECT_EQ(grid.cells()[0].rows, 2);
}

TEST(TableGrid, RowGroupsAndDirectRowsReadInPlanOrder) {
    Plan plan = tablePlan({{"a"}, {"b"}, {"c"}, {"d"}});
    // "R1" and "R2" stay directly under the table between the header and footer rows. The TBody
    // added last has no rows, and it must neither add an id nor cause a refusal.
    plan.insert(plan.begin() + 2, element("head", "THead", "T"));
    plan.push_back(element("foot", "TFoot", "T"));
    plan.push_back(element("empty", "TBody", "T"));
    find(plan, "R0").parent = "head";
    find(plan, "R3").parent = "foot";
    EXPECT_EQ(TableGrid(plan, "T").rowIDs(), (Ids{"R0", "R1", "R2", "R3"}));

    // A span across two direct rows stays within one group, the table itself.
    const TableGrid spanning(withSpan(tablePlan({{"a", "b"}, {"c"}}), "b", 2, 1), "T");
    EXPECT_EQ(spanning.slots(), (std::vector<Ids>{{"a", "b"}, {"c", "b"}}));
}

TEST(TableGrid, CompleteShapesAtTheLimits) {
    const TableGrid single(tablePlan({{"a"}}), "T");
    EXPECT_EQ(single.columns(), 1);
    EXPECT_EQ(single.slots(), (std::vector<Ids>{{"a"}}));
    EXPECT_EQ(TableGrid(manyRows(100), "T").rowIDs().size(), 100U);
    // Spans count towards the width: 1 + 2 columns in the first row match the three single cells
    // of the second.
    const TableGrid wide(withSpan(tablePlan({{"a", "b"}, {"c", "d", "e"}}), "b", 1, 2), "T");
    EXPECT_EQ(wide.columns(), 3);
    EXPECT_EQ(TableGrid(withSpan(tablePlan({{"a"}}), "a", 1, 100), "T").columns(), 100);
}

} // namespace
} // namespace pelorin
