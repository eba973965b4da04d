// The grouping sheet's state: what the preview and the list show for the choices made, which
// values the steppers keep, and that a failed build or a refusing workspace keeps every choice
// and applies nothing.

#include "Pelorin/model/structure/GroupingSheetModel.h"

#include "core/base/LocalError.h"
#include "core/structure/StructureGrouping.h"
#include "tests/grouping/GroupingPlans.h"

#include <gtest/gtest.h>

#include <optional>

namespace pelorin {
namespace {

using namespace test;

// Sets choices on a GroupingSheetModel and checks its preview, its texts, canApply() and what
// apply() hands on. make() passes a callback in the workspace's place, which records the grouped
// plan in `applied` or throws when `refusal` is set. An apply can therefore fail while the table
// is built or when the workspace turns it down, and both ways leave a sentence in error() and keep
// the choices. canApply() compares the number of cells or items with the available elements, so an
// invalid shape comes to light only in apply().
constexpr const char* tableShape =
    "Choose a table of at most 1,000 cells with valid header rows and columns.";
constexpr const char* missing = GroupingSheetModel::missingContent;

class GroupingModel : public testing::Test {
protected:
    std::vector<Plan> applied;
    // While this is set, the callback throws it as a LocalError and records nothing.
    std::optional<std::string> refusal;
    // Counts the changed signals of every model the test makes, so a test compares it with an
    // earlier reading.
    int changes = 0;

    // Both lambdas capture the fixture, so the model must not outlive it. The signal is connected
    // after construction, so `changes` counts only what happens later.
    std::unique_ptr<GroupingSheetModel> make(Plan plan, std::string selected = "p1") {
        auto model = std::make_unique<GroupingSheetModel>(std::move(plan), std::move(selected),
                                                          idLabel(), [this](Plan next) {
                                                              if (refusal)
                                                                  throw LocalError(*refusal);
                                                              applied.push_back(std::move(next));
                                                          });
        QObject::connect(model.get(), &GroupingSheetModel::changed, [this] { ++changes; });
        return model;
    }

    // The middle flag of a preview cell marks a gap. The header flag is separate, so a gap can be
    // a header cell too.
    static GroupingPreviewCell cell(const std::string& id, bool header) {
        return {"Text of " + id, false, header};
    }
    static GroupingPreviewCell gap(bool header) { return {missing, true, header}; }
};

TEST_F(GroupingModel, StartsWithATwoByTwoTableWhoseFirstRowIsHeader) {
    const auto model = make(paragraphPlan(4));
    EXPECT_EQ(model->kind(), "Table");
    EXPECT_EQ(model->count(), 2);
    EXPECT_EQ(model->error(), std::nullopt);
    // The section "S" follows p4 under the same parent but is not counted. The four paragraphs
    // exactly fill the table of two by two.
    EXPECT_EQ(model->availableText(), "4 consecutive elements available");
    EXPECT_EQ(model->previewCells(),
              (std::vector<std::vector<GroupingPreviewCell>>{
                  {cell("p1", true), cell("p2", true)}, {cell("p3", false), cell("p4", false)}}));
    EXPECT_TRUE(model->canApply());
    EXPECT_FALSE(model->previewCut());
}

TEST_F(GroupingModel, PreviewFollowsTheChoices) {
    using Grid = std::vector<std::vector<GroupingPreviewCell>>;
    // The first shape needs 3 × 2 = 6 elements and has 4, so its last row is all gaps and it can't
    // be applied. In the second the header column marks p1 and p3. The third uses all four
    // elements in one column.
    const struct {
        const char* name;
        std::int64_t rows, columns, headerRows, headerColumns;
        Grid cells;
        bool canApply;
    } cases[] = {
        {"a third row lacks content",
         3,
         2,
         1,
         0,
         {{cell("p1", true), cell("p2", true)},
          {cell("p3", false), cell("p4", false)},
          {gap(false), gap(false)}},
         false},
        {"header column and no header row",
         2,
         2,
         0,
         1,
         {{cell("p1", true), cell("p2", false)}, {cell("p3", true), cell("p4", false)}},
         true},
        {"one column",
         4,
         1,
         0,
         0,
         {{cell("p1", false)}, {cell("p2", false)}, {cell("p3", false)}, {cell("p4", false)}},
         true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto model = make(paragraphPlan(4));
        // Rows and columns come first because the range of each header stepper ends at the current
        // count.
        model->setRows(row.rows);
        model->setColumns(row.columns);
        model->setHeaderRows(row.headerRows);
        model->setHeaderColumns(row.headerColumns);
        EXPECT_EQ(model->previewCells(), row.cells);
        EXPECT_EQ(model->canApply(), row.canApply);
    }
}

TEST_F(GroupingModel, LargeTablesShowTheirFirstTwentyRowsAndTenColumns) {
    const auto model = make(paragraphPlan(300));
    const struct {
        std::int64_t rows, columns;
        // The preview is cut as soon as one side goes over its limit. Exactly 20 by 10 still fits.
        bool cut;
    } sizes[] = {{20, 10, false}, {21, 10, true}, {20, 11, true}, {21, 11, true}};
    for (const auto& size : sizes) {
        model->setRows(size.rows);
        model->setColumns(size.columns);
        const auto cells = model->previewCells();
        EXPECT_EQ(model->previewCut(), size.cut) << size.rows << "×" << size.columns;
        ASSERT_EQ(cells.size(), 20u);
        for (const auto& row : cells)
            EXPECT_EQ(row.size(), 10u);
    }
    // A cell's element counts the full 11 columns, also those the preview leaves out.
    model->setColumns(11);
    const auto cells = model->previewCells();
    // Row 1 starts after a full row of 11 elements, so its first cell is 1 × 11 + 1 = 12. Counting
    // only the ten visible columns would give p11.
    EXPECT_EQ(cells[1][0].text, "Text of p12");
    // The last visible cell is 19 × 11 + 9 + 1 = 219.
    EXPECT_EQ(cells[19][9].text, "Text of p219");
    EXPECT_TRUE(cells[19][0].header == false && cells[0][9].header);
    EXPECT_TRUE(model->canApply()) << "231 cells of 300 candidates";
}

TEST_F(GroupingModel, SteppersKeepTheirRangesButHeadersAboveALoweredCountStay) {
    const auto model = make(paragraphPlan(4));
    // Values outside a range move to its nearest end: 0 rows become 1 and 101 become 100. Columns
    // also start at 1, and the count of list items runs from 1 to 1000.
    model->setRows(0);
    EXPECT_EQ(model->rows(), 1);
    model->setRows(101);
    EXPECT_EQ(model->rows(), 100);
    model->setColumns(-5);
    EXPECT_EQ(model->columns(), 1);
    model->setCount(0);
    EXPECT_EQ(model->count(), 1);
    model->setCount(1001);
    EXPECT_EQ(model->count(), 1000);

    // The headers are set to the full 3 and 2 while the table is that large, and then the table
    // shrinks beneath them.
    model->setRows(3);
    model->setColumns(2);
    model->setHeaderRows(3);
    model->setHeaderColumns(2);
    model->setRows(1);
    model->setColumns(1);
    EXPECT_EQ(model->headerRows(), 3) << "lowering rows keeps the header rows";
    EXPECT_EQ(model->headerColumns(), 2);
    // The header stepper's range now ends at the new row count.
    model->setHeaderRows(2);
    // Asking for 2 gives 1, since the table now has one row. Only setting the header itself
    // applies the new limit, not lowering the rows.
    EXPECT_EQ(model->headerRows(), 1);

    const int before = changes;
    // The header rows are already 1 and the kind is already "Table", so neither call may emit
    // changed.
    model->setHeaderRows(1);
    model->setKind("Table");
    EXPECT_EQ(changes, before) << "an unchanged value reports nothing";
}

TEST_F(GroupingModel, HeaderRowsAboveTheRowsAreRefusedWithTheShapeMessage) {
    const auto model = make(paragraphPlan(4));
    // The order matters: two header rows are allowed while the table has two rows, and lowering
    // the rows afterwards leaves them in place.
    model->setHeaderRows(2);
    model->setRows(1);
    // One row of two columns needs 2 of the 4 elements, so the count allows it. The header is
    // checked only when the table is built.
    ASSERT_TRUE(model->canApply());
    EXPECT_FALSE(model->apply());
    EXPECT_EQ(model->error(), tableShape);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(model->rows(), 1);
    EXPECT_EQ(model->headerRows(), 2);
}

TEST_F(GroupingModel, TablesOfMoreThanAThousandCellsAreNeverBuilt) {
    auto few = make(paragraphPlan(4));
    // 50 × 21 = 1050 cells, although each number alone lies within its stepper's range. Here the
    // four elements already rule it out.
    few->setRows(50);
    few->setColumns(21);
    EXPECT_FALSE(few->canApply());

    // 1050 paragraphs are just enough to fill the table, so only the limit of 1,000 cells can stop
    // it.
    auto many = make(paragraphPlan(1050));
    many->setRows(50);
    many->setColumns(21);
    ASSERT_TRUE(many->canApply());
    EXPECT_FALSE(many->apply());
    EXPECT_EQ(many->error(), tableShape);
    EXPECT_TRUE(applied.empty());
}

TEST_F(GroupingModel, AppliedTableIsTheGroupingOfTheChosenShape) {
    const Plan plan = paragraphPlan(6);
    const auto model = make(plan, "p2");
    // The rows stay at their initial 2, so one column takes p2 and p3. The header column covers
    // the whole table, which makes both of them header cells.
    model->setColumns(1);
    model->setHeaderColumns(1);
    EXPECT_EQ(model->availableText(), "5 consecutive elements available");
    EXPECT_TRUE(model->apply());
    ASSERT_EQ(applied.size(), 1u);
    const Plan& table = applied[0];
    // Each element becomes a cell of the one column, a header cell; those after them stay.
    for (const char* id : {"p2", "p3"}) {
        EXPECT_EQ(find(table, id).role, "TH") << id;
        // The paragraph itself takes the cell's role and sits directly under its row. No cell is
        // wrapped around it.
        EXPECT_EQ(find(table, *find(table, id).parent).role, "TR") << id;
    }
    EXPECT_EQ(find(table, "p4").parent, "D");
    // Groups the same plan directly with two rows, one column, one header row and one header
    // column, and compares the number of elements.
    EXPECT_EQ(table.size(), StructureGrouping::table(plan, "p2", 2, 1, 1, 1).size());
    EXPECT_EQ(model->error(), std::nullopt);
}

TEST_F(GroupingModel, ListShowsNumberedCandidatesAndKeepsTheTableChoices) {
    const auto model = make(paragraphPlan(4), "p2");
    model->setRows(3);
    model->setHeaderColumns(1);
    model->setKind("List");
    EXPECT_FALSE(model->buildsTable());
    // The selection starts at p2, which leaves three candidates, and the initial count of 2 shows
    // the first two of them.
    EXPECT_EQ(model->listRows(), (std::vector<std::string>{"1. Text of p2", "2. Text of p3"}));
    EXPECT_TRUE(model->canApply());
    // Five items are asked for and three exist. The list shows just those three, where a table
    // would show gaps.
    model->setCount(5);
    EXPECT_EQ(model->listRows(),
              (std::vector<std::string>{"1. Text of p2", "2. Text of p3", "3. Text of p4"}));
    EXPECT_FALSE(model->canApply()) << "five items, three candidates";

    model->setKind("Table");
    EXPECT_EQ(model->rows(), 3);
    EXPECT_EQ(model->headerColumns(), 1);
    EXPECT_EQ(model->count(), 5);

    // Any kind but exactly "Table" builds a list.
    model->setKind("table");
    // The count is still 5, which is more than the three candidates, so it has to come down before
    // the list can be applied.
    model->setCount(3);
    EXPECT_TRUE(model->apply());
    ASSERT_EQ(applied.size(), 1u);
    const auto lists = std::count_if(applied[0].begin(), applied[0].end(),
                                     [](const StructureItem& item) { return item.role == "L"; });
    EXPECT_EQ(lists, 1);
}

TEST_F(GroupingModel, AWorkspaceRefusalKeepsTheChoicesAndShowsItsSentence) {
    const auto model = make(paragraphPlan(4));
    // A choice other than the initial one, so that a reset after the refusal would be noticed.
    model->setHeaderColumns(1);
    refusal = "An element holds content twice.";
    const int before = changes;
    EXPECT_FALSE(model->apply());
    EXPECT_EQ(model->error(), "An element holds content twice.");
    // A refused apply reports one change, the one that lets a view show the error.
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(model->headerColumns(), 1);
    EXPECT_TRUE(model->canApply());

    refusal.reset();
    // The same model can apply again once the workspace accepts, with no choice made anew.
    EXPECT_TRUE(model->apply());
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(GroupingModel, NothingToGroupWithoutTheSelectedElement) {
    // "gone" is not in the plan, and "S" is there but holds its content only through the figure
    // below it.
    for (const char* selected : {"gone", "S", ""}) {
        const auto model = make(paragraphPlan(4), selected);
        EXPECT_EQ(model->availableText(), "0 consecutive elements available") << selected;
        EXPECT_FALSE(model->canApply());
        // The first row stays a header row even when there is nothing to put in it.
        EXPECT_EQ(model->previewCells()[0][0], gap(true));
    }
}

} // namespace
} // namespace pelorin
