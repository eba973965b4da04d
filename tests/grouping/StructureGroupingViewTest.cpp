// The grouping sheet on screen: the preview grid and the list follow the steppers and the
// picker, the error line shows and announces a refusal while the sheet stays open, and the sheet
// closes only after a successful apply or on Cancel.

#include "Pelorin/ui/structure/StructureGroupingView.h"

#include "Pelorin/model/structure/GroupingSheetModel.h"
#include "core/base/LocalError.h"
#include "tests/grouping/GroupingPlans.h"
#include "tests/ui/UiDoubles.h"

#include <QAccessible>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace pelorin {
namespace {

using namespace test;

// Shows a StructureGroupingView over a plan from paragraphPlan(), works its steppers and buttons
// by object name and reads the outcome from the same widgets. open() gives the sheet a callback
// that records the grouped plan in `applied`, or throws when `refusal` is set, so a test picks the
// outcome before it clicks Apply. Each open() replaces the sheet but keeps `applied` and the
// announcements. It only shows the window, so tests that press keys or look at focus activate it
// and wait first.
class GroupingView : public testing::Test {
protected:
    // Declared before the sheet and so destroyed after it, because the sheet is constructed with a
    // reference to it.
    RecordingAnnouncer announcer;
    std::vector<Plan> applied;
    std::optional<std::string> refusal;
    std::unique_ptr<StructureGroupingView> sheet;

    void open(int paragraphs, std::string selected = "p1") {
        sheet = std::make_unique<StructureGroupingView>(
            paragraphPlan(paragraphs), std::move(selected), idLabel(),
            [this](Plan next) {
                // Throws before anything is recorded, so `applied` holds only plans that were
                // accepted.
                if (refusal)
                    throw LocalError(*refusal);
                applied.push_back(std::move(next));
            },
            announcer);
        sheet->show();
    }

    // Both the class and the object name have to match, so a widget of another class counts as not
    // found. The failure message gives the name that was looked up.
    template <class T = QWidget> T* part(const char* name) const {
        T* found = sheet->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The preview's cells, row by row, as "text" or "*text*" for bold.
    std::vector<QStringList> preview() const {
        std::vector<QStringList> rows;
        auto* grid =
            static_cast<QGridLayout*>(part<QScrollArea>("grouping.preview")->widget()->layout());
        for (int index = 0; index < grid->count(); ++index) {
            const auto* cell = static_cast<QLabel*>(grid->itemAt(index)->widget());
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            // The layout's index says nothing certain about the row, so the row is asked for.
            // Within a row the cells are listed in the order the layout holds them.
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            // The number of rows isn't known beforehand, so the list grows whenever a cell lies
            // beyond its end.
            if (static_cast<int>(rows.size()) <= row)
                rows.resize(static_cast<std::size_t>(row) + 1);
            rows[static_cast<std::size_t>(row)].append(
                cell->font().bold() ? "*" + cell->text() + "*" : cell->text());
        }
        return rows;
    }

    // Goes through the spin box, so its range applies and the sheet hears of the new value by
    // signal, as after a person's step.
    void setStepper(const char* name, int value) { part<QSpinBox>(name)->setValue(value); }
};

TEST_F(GroupingView, ShowsTheInitialTableOfFourCandidates) {
    open(4);
    EXPECT_EQ(sheet->windowTitle(), "Group selected content");
    EXPECT_EQ(preview(), (std::vector<QStringList>{{"*Text of p1*", "*Text of p2*"},
                                                   {"Text of p3", "Text of p4"}}));
    EXPECT_EQ(part<QLabel>("grouping.available")->text(), "4 consecutive elements available");
    EXPECT_TRUE(part<QPushButton>("grouping.apply")->isEnabled());
    EXPECT_TRUE(part<QToolButton>("grouping.kind.Table")->isChecked());
    EXPECT_FALSE(part<QLabel>("grouping.previewNote")->isVisible());
    EXPECT_FALSE(part<QLabel>("grouping.error")->isVisible());
    // The visible text carries the word "Rows" along with the number, while the accessible name is
    // checked separately as words alone.
    EXPECT_EQ(part<QSpinBox>("grouping.rows")->text(), "Rows: 2");
    EXPECT_EQ(part<QSpinBox>("grouping.headerRows")->accessibleName(), "Header rows");
}

TEST_F(GroupingView, AThirdRowWithoutContentDisablesApply) {
    open(4);
    // Three rows of two columns need six elements and the plan offers four, so the third row is
    // empty and Apply is off.
    setStepper("grouping.rows", 3);
    EXPECT_EQ(preview(), (std::vector<QStringList>{{"*Text of p1*", "*Text of p2*"},
                                                   {"Text of p3", "Text of p4"},
                                                   {"Missing content", "Missing content"}}));
    EXPECT_FALSE(part<QPushButton>("grouping.apply")->isEnabled());
}

TEST_F(GroupingView, LargeTablesShowTheNoteAndTheFirstCellsByTheFullWidth) {
    open(300);
    setStepper("grouping.rows", 21);
    setStepper("grouping.columns", 11);
    const auto rows = preview();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0].size(), 10);
    // The second row begins after 11 elements, though only ten of them are visible in the first.
    EXPECT_EQ(rows[1][0], "Text of p12");
    EXPECT_TRUE(part<QLabel>("grouping.previewNote")->isVisible());
    EXPECT_EQ(part<QLabel>("grouping.previewNote")->text(),
              "Preview shows the first 20 rows and 10 columns.");
}

TEST_F(GroupingView, HeaderRowsAboveTheRowsStayShownAndApplyExplains) {
    open(4);
    // Set before the rows are lowered, because with one row the stepper would not accept 2.
    setStepper("grouping.headerRows", 2);
    setStepper("grouping.rows", 1);
    auto* headerRows = part<QSpinBox>("grouping.headerRows");
    // QSpinBox cuts its value down when its maximum falls below it, so the sheet has to leave the
    // maximum at 2 or more for this number to stay visible.
    EXPECT_EQ(headerRows->value(), 2) << "not clamped to the lowered row count";
    EXPECT_EQ(preview(), (std::vector<QStringList>{{"*Text of p1*", "*Text of p2*"}}));

    // Drops what was said while the steppers moved, so the comparison below proves that the apply
    // announced the refusal and nothing else.
    announcer.said.clear();
    part<QPushButton>("grouping.apply")->click();
    const QString shape = "Choose a table of at most 1,000 cells with valid header rows and "
                          "columns.";
    EXPECT_TRUE(sheet->isVisible());
    // A dialog that was never accepted has this result from the start, so this only shows that the
    // failed apply didn't accept it.
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_TRUE(part<QLabel>("grouping.error")->isVisible());
    EXPECT_EQ(part<QLabel>("grouping.error")->text(), shape);
    EXPECT_EQ(announcer.said, QStringList{shape});
    EXPECT_TRUE(applied.empty());

    // Stepping down comes back into the range, which now ends at the rows.
    headerRows->stepDown();
    // Once the value is back at 1, the maximum follows to the one row that is left.
    EXPECT_EQ(headerRows->value(), 1);
    EXPECT_EQ(headerRows->maximum(), 1);
}

TEST_F(GroupingView, ARefusalOfTheWorkspaceKeepsTheSheetOpenWithItsMessage) {
    open(4);
    refusal = "Tag p1 is used twice.";
    part<QPushButton>("grouping.apply")->click();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(part<QLabel>("grouping.error")->text(), "Tag p1 is used twice.");
    // Only the latest announcement is compared, since the record isn't cleared in this test.
    EXPECT_EQ(announcer.said.last(), "Tag p1 is used twice.");
    EXPECT_EQ(part<QSpinBox>("grouping.headerRows")->value(), 1) << "choices stay";

    // The sheet is still the same one. With the refusal gone, a second click applies the unchanged
    // choices and closes it.
    refusal.reset();
    part<QPushButton>("grouping.apply")->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(GroupingView, ListShowsOneNumberedRowPerItemAndTableChoicesReturn) {
    open(4, "p2");
    // Differs from the initial 2, so the check after returning to the table shows that the choice
    // was kept and not set anew.
    setStepper("grouping.columns", 3);
    part<QToolButton>("grouping.kind.List")->click();
    auto* list = part<QListView>("grouping.list");
    ASSERT_TRUE(list->isVisible());
    EXPECT_FALSE(part<QScrollArea>("grouping.preview")->isVisible());
    // Reads the rows from the list's model, so it doesn't depend on which of them are painted.
    const auto shown = [list] {
        QStringList rows;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            rows << list->model()->index(row, 0).data().toString();
        return rows;
    };
    EXPECT_EQ(shown(), (QStringList{"1. Text of p2", "2. Text of p3"}));
    // From p2 on there are three candidates. Four items are asked for, so the list ends at p4 and
    // Apply is off.
    setStepper("grouping.count", 4);
    EXPECT_EQ(shown(), (QStringList{"1. Text of p2", "2. Text of p3", "3. Text of p4"}));
    EXPECT_FALSE(part<QPushButton>("grouping.apply")->isEnabled());

    part<QToolButton>("grouping.kind.Table")->click();
    EXPECT_EQ(part<QSpinBox>("grouping.columns")->value(), 3);
    EXPECT_TRUE(part<QScrollArea>("grouping.preview")->isVisible());
}

TEST_F(GroupingView, CancelAndEscapeCloseWithoutApplying) {
    // The lambdas look up the sheet when they are called, so each acts on the one that open() made
    // in its own round.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Cancel", [this] { part<QPushButton>("grouping.cancel")->click(); }},
        {"Escape", [this] { QTest::keyClick(sheet.get(), Qt::Key_Escape); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        open(4);
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        close();
        // Waits for the sheet to disappear instead of assuming that it is hidden as soon as the
        // key or click returns.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !sheet->isVisible(); }));
        EXPECT_EQ(sheet->result(), QDialog::Rejected);
        EXPECT_TRUE(applied.empty());
    }
}

TEST_F(GroupingView, EveryControlIsReachedByTabAndNamed) {
    open(4);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    QStringList reached;
    QWidget* start = QApplication::focusWidget();
    ASSERT_NE(start, nullptr);
    QWidget* current = start;
    // Follows Tab from the widget that has focus at first until focus comes back to it. The limit
    // of 40 stops ends the walk if it never does, and the check of names below then shows what was
    // reached.
    do {
        const QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(current);
        reached << current->objectName();
        EXPECT_FALSE(spoken->text(QAccessible::Name).isEmpty())
            << current->objectName().toStdString();
        QTest::keyClick(current, Qt::Key_Tab);
        current = QApplication::focusWidget();
    } while (current != start && reached.size() < 40);
    // Names only the "Table" segment of the picker, since Tab stops at the chosen segment.
    for (const char* name :
         {"grouping.cancel", "grouping.kind.Table", "grouping.rows", "grouping.columns",
          "grouping.headerRows", "grouping.headerColumns", "grouping.preview", "grouping.apply"})
        EXPECT_TRUE(reached.contains(name)) << name << " in " << reached.join(", ").toStdString();

    // Tab stops at the chosen segment of the picker; the arrow keys choose the other.
    auto* table = part<QToolButton>("grouping.kind.Table");
    table->setFocus();
    // One arrow key does three things: it moves focus, changes the model's kind and swaps the
    // preview for the list.
    QTest::keyClick(table, Qt::Key_Right);
    EXPECT_TRUE(part<QToolButton>("grouping.kind.List")->hasFocus());
    EXPECT_EQ(sheet->model().kind(), "List");
    EXPECT_TRUE(part<QListView>("grouping.list")->isVisible());
}

} // namespace
} // namespace pelorin
