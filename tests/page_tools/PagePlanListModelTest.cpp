// The page list's rows: their texts, and how a changed plan reaches a view (rows that move carry
// their selection and the current row with them; removed rows go; rotations change their row).

#include "Pelorin/model/tools/PagePlanListModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace pelorin {
namespace {

std::vector<std::int64_t> rowSources(const PagePlanListModel& rows) {
    std::vector<std::int64_t> sources;
    for (int row = 0; row < rows.rowCount(); ++row)
        sources.push_back(rows.index(row).data(PagePlanListModel::SourceRole).value<qint64>());
    return sources;
}

std::set<std::int64_t> selectedSources(const QItemSelectionModel& selection) {
    std::set<std::int64_t> sources;
    for (const QModelIndex& index : selection.selectedIndexes())
        sources.insert(index.data(PagePlanListModel::SourceRole).value<qint64>());
    return sources;
}

TEST(PagePlanListModelTest, RowsReadAsOneLineOrTwo) {
    PagePlanListModel rows;
    PagePlan plan(4);
    plan.rotate({1}, 90);
    plan.rotate({2}, 180);
    plan.rotate({3}, 270);
    rows.setPlan(plan);
    const char* expected[][2] = {
        {"Page 1", "Rotated 90\u00B0 clockwise"},
        {"Page 2", "Rotated 180\u00B0 clockwise"},
        {"Page 3", "Rotated 270\u00B0 clockwise"},
        {"Page 4", ""},
    };
    for (int row = 0; row < 4; ++row) {
        const QModelIndex index = rows.index(row);
        EXPECT_EQ(index.data().toString(), expected[row][0]);
        EXPECT_EQ(index.data(PagePlanListModel::RotationLineRole).toString(), expected[row][1]);
        const QString spoken =
            row < 3 ? QStringLiteral("%1, %2").arg(expected[row][0], expected[row][1])
                    : QString::fromUtf8(expected[row][0]);
        EXPECT_EQ(index.data(Qt::AccessibleTextRole).toString(), spoken);
    }
}

struct PlanChange {
    const char* name;
    std::function<void(PagePlan&)> change;
    std::vector<std::int64_t> rows;
    std::set<std::int64_t> selected; // of {2, 4} selected before the change
    int resets;
};

TEST(PagePlanListModelTest, APlanChangeKeepsWhatTheViewHolds) {
    const PlanChange cases[] = {
        {"move up",
         [](PagePlan& p) {
             p.move({2, 4}, -1);
         },
         {2, 1, 4, 3, 5},
         {2, 4},
         0},
        {"rotate", [](PagePlan& p) { p.rotate({4}, 90); }, {1, 2, 3, 4, 5}, {2, 4}, 0},
        {"remove others",
         [](PagePlan& p) {
             p.remove({1, 3, 5});
         },
         {2, 4},
         {2, 4},
         0},
        {"remove a selected one",
         [](PagePlan& p) {
             p.remove({4, 5});
         },
         {1, 2, 3},
         {2},
         0},
        {"keep none of the rows", [](PagePlan& p) { p.keep({99}); }, {}, {}, 0},
        {"pages back", [](PagePlan& p) { p = PagePlan(6); }, {1, 2, 3, 4, 5, 6}, {}, 1},
    };
    for (const PlanChange& c : cases) {
        PagePlanListModel rows;
        QAbstractItemModelTester tester(&rows,
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        rows.setPlan(PagePlan(5));
        QItemSelectionModel selection(&rows);
        selection.select(rows.index(1), QItemSelectionModel::Select);
        selection.select(rows.index(3), QItemSelectionModel::Select);
        selection.setCurrentIndex(rows.index(3), QItemSelectionModel::NoUpdate);
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);

        PagePlan plan(5);
        c.change(plan);
        rows.setPlan(plan);
        EXPECT_EQ(rowSources(rows), c.rows) << c.name;
        EXPECT_EQ(selectedSources(selection), c.selected) << c.name;
        EXPECT_EQ(resets.count(), c.resets) << c.name;
        if (c.selected.contains(4)) {
            EXPECT_EQ(selection.currentIndex().data(PagePlanListModel::SourceRole).value<qint64>(),
                      4)
                << c.name << ": the current row travels with its page";
        }
        for (std::size_t row = 0; row < plan.entries().size(); ++row)
            EXPECT_EQ(rows.index(static_cast<int>(row))
                          .data(PagePlanListModel::RotateRole)
                          .value<qint64>(),
                      plan.entries()[row].rotate)
                << c.name;
        if (std::string_view(c.name) == "rotate") {
            EXPECT_EQ(changed.count(), 1) << "only the turned row changes";
        }
    }
}

TEST(PagePlanListModelTest, FindsTheRowOfAPage) {
    PagePlanListModel rows;
    PagePlan plan(3);
    plan.move({3}, -2);
    rows.setPlan(plan);
    EXPECT_EQ(rows.rowOf(3), 0);
    EXPECT_EQ(rows.rowOf(1), 2);
    EXPECT_EQ(rows.rowOf(4), std::nullopt);
}

} // namespace
} // namespace pelorin
