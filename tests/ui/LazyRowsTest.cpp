#include "Pelorin/ui/widgets/rows/LazyRows.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelorin::test {
namespace {

// A column of 200 rows, 40 and 160 points high in turn, in a scroll area 400 points high: the
// rows' mean height is a poor guess for any one of them.
class LazyRowsTest : public ::testing::Test {
protected:
    static constexpr int count = 200;
    static constexpr int spacing = 10;

    LazyRowsTest() {
        scroll->setWidgetResizable(true);
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        rows = new LazyRows(
            *scroll,
            [this](std::size_t index) {
                auto* row = new QWidget(rows);
                row->setObjectName(QString::fromStdString(keys.at(index)));
                row->setFixedHeight(index % 2 == 0 ? 40 : 160);
                ++built;
                return row;
            },
            [](const std::string&) {}, holder);
        rows->setSpacing(spacing);
        column->addWidget(rows);
        column->addStretch(1);
        scroll->setWidget(holder);
        for (int index = 0; index < count; ++index)
            keys.push_back("row " + std::to_string(index));
        rows->setKeys(keys);
        scroll->resize(300, 400);
        scroll->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(scroll.get()));
        settle();
    }

    static void settle() {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }
    // The built rows, in key order.
    std::vector<QWidget*> builtRows() const {
        std::vector<QWidget*> found;
        for (const std::string& key : keys)
            if (QWidget* row = rows->row(key))
                found.push_back(row);
        return found;
    }
    // Where `row` stands in the view.
    int onScreen(const QWidget& row) const { return row.mapTo(scroll->viewport(), QPoint()).y(); }

    std::unique_ptr<QScrollArea> scroll = std::make_unique<QScrollArea>();
    LazyRows* rows = nullptr;
    std::vector<std::string> keys;
    int built = 0;
};

TEST_F(LazyRowsTest, BuildsTheRowsNearTheViewOneBelowTheOther) {
    const std::vector<QWidget*> near = builtRows();
    ASSERT_FALSE(near.empty());
    EXPECT_EQ(near.front(), rows->row(keys.front()));
    EXPECT_LT(built, count / 4);
    for (std::size_t at = 1; at < near.size(); ++at)
        EXPECT_EQ(near[at]->y(), near[at - 1]->geometry().bottom() + 1 + spacing);
    QScrollBar* bar = scroll->verticalScrollBar();
    for (int round = 0; round < 10 && !rows->row(keys.back()); ++round) {
        bar->setValue(bar->maximum());
        settle();
    }
    ASSERT_NE(rows->row(keys.back()), nullptr) << "the last row was not built at the end";
    EXPECT_EQ(rows->row(keys.front()), nullptr) << "the first row was kept far from the view";
    // Every row measured on the way is measured exactly: the column ends with the last row.
    EXPECT_EQ(rows->row(keys.back())->geometry().bottom() + 1, rows->height());
}

// Scrolling up into rows not yet measured: each takes its own height above the view, and the view
// scrolls by as much, so the row looked at moves by what the person scrolled and no more.
TEST_F(LazyRowsTest, RowsMeasuredAboveTheViewLeaveItStill) {
    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    settle();
    const std::vector<QWidget*> near = builtRows();
    ASSERT_FALSE(near.empty());
    QWidget* watched = nullptr;
    for (QWidget* row : near)
        if (onScreen(*row) >= 0) {
            watched = row;
            break;
        }
    ASSERT_NE(watched, nullptr);
    const int builtBefore = built;
    for (int step = 0; step < 20; ++step) {
        const int before = onScreen(*watched);
        bar->setValue(bar->value() - 30);
        settle();
        ASSERT_EQ(rows->row(watched->objectName().toStdString()), watched);
        EXPECT_EQ(onScreen(*watched), before + 30) << "step " << step;
    }
    EXPECT_GT(built, builtBefore) << "no row above the view was built";
}

} // namespace
} // namespace pelorin::test
