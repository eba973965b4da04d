#include "Pelorin/ui/widgets/rows/WrappedRowList.h"
#include "Pelorin/ui/widgets/rows/WrappedRowDelegate.h"

#include <QCoreApplication>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace pelorin::test {
namespace {

// Rows of one wrapped text each, noting which rows were measured.
class CountingRows final : public WrappedRowDelegate {
public:
    using WrappedRowDelegate::WrappedRowDelegate;

    mutable std::set<int> measured;

private:
    int layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
               QPainter* painter) const override {
        if (!painter)
            measured.insert(index.row());
        return 4 + drawLines(painter, lines(index.data().toString(), option.font, width - 4),
                             option.font, option.rect.left() + 2, option.rect.top() + 2);
    }
};

// 10,000 rows, every seventh long enough to wrap over several lines, in a small list.
class WrappedRowListTest : public ::testing::Test {
protected:
    static constexpr int count = 10'000;

    WrappedRowListTest() {
        QStringList texts;
        for (int row = 0; row < count; ++row)
            texts << (row % 7 == 0
                          ? QStringLiteral("Row %1, whose text is long enough to wrap over "
                                           "several lines of a narrow list")
                                .arg(row)
                          : QStringLiteral("Row %1").arg(row));
        model.setStringList(texts);
        list.setModel(&model);
        list.setItemDelegate(rows);
        list.resize(300, 200);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        settle();
    }

    static void settle() {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }
    // The height the row takes on screen, and the height its texts need at the list's width.
    int shownHeight(int row) const { return list.visualRect(model.index(row)).height(); }
    int neededHeight(int row) const {
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.widget = &list;
        return rows->sizeHint(option, model.index(row)).height();
    }

    QStringListModel model;
    WrappedRowList list;
    CountingRows* rows = new CountingRows(&list);
};

TEST_F(WrappedRowListTest, MeasuresOnlyTheRowsInViewYetReachesEveryRowUnclipped) {
    EXPECT_LT(rows->measured.size(), 100u);
    EXPECT_GT(shownHeight(0), shownHeight(1)) << "the long first row wraps";
    EXPECT_EQ(shownHeight(0), neededHeight(0));

    // The keyboard reaches the last row, which shows whole.
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_End);
    settle();
    const int last = count - 1;
    ASSERT_EQ(list.currentIndex().row(), last);
    EXPECT_TRUE(list.viewport()->rect().contains(list.visualRect(model.index(last))));
    EXPECT_EQ(shownHeight(last - 3), neededHeight(last - 3)) << "a long row near the end";
    EXPECT_LT(rows->measured.size(), 200u);

    // Back to the first row, with the pointer over the list, and a page down.
    QTest::mouseMove(list.viewport(), QPoint(20, 20));
    QTest::keyClick(&list, Qt::Key_Home);
    settle();
    ASSERT_EQ(list.currentIndex().row(), 0);
    EXPECT_TRUE(list.viewport()->rect().contains(list.visualRect(model.index(0))));
    QTest::keyClick(&list, Qt::Key_PageDown);
    settle();
    EXPECT_GT(list.currentIndex().row(), 0);
    EXPECT_TRUE(list.viewport()->rect().intersects(list.visualRect(list.currentIndex())));
    EXPECT_LT(rows->measured.size(), 250u);
}

TEST_F(WrappedRowListTest, AChangeOfWidthMeasuresTheShownRowsAgain) {
    const int wide = shownHeight(0);
    list.resize(150, 200);
    settle();
    EXPECT_GT(shownHeight(0), wide);
    EXPECT_EQ(shownHeight(0), neededHeight(0));
}

} // namespace
} // namespace pelorin::test
