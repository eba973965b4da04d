// The table workspace sheet offscreen: a large grid is one item view, cells read as their label,
// selection and identifier, a press toggles, and the sheet leaves through Cancel, the discard
// confirmation or "Back to structure".

#include "Pelorin/ui/structure/TableWorkspace.h"

#include "Pelorin/ui/structure/TableSlotModel.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/GrowingTextField.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "core/base/LocalError.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/model_document/TablePlans.h"
#include "tests/ui/UiDoubles.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// 100 rows of ten cells, each spanning ten columns: 1,000 cells over 10,000 positions.
TablePlan hundredByHundred() {
    TablePlan plan{planElement("Doc", "Document"), planElement("T", "Table", "Doc")};
    for (int r = 0; r < 100; ++r) {
        const std::string row = "R" + std::to_string(r);
        plan.push_back(planElement(row, "TR", "T"));
        for (int c = 0; c < 10; ++c) {
            StructureItem cell =
                planElement(row + "C" + std::to_string(c), r == 0 ? "TH" : "TD", row);
            cell.colSpan = 10;
            plan.push_back(std::move(cell));
        }
    }
    return plan;
}

class TableWorkspaceSheet : public ::testing::Test {
protected:
    RecordingAnnouncer announcer;
    bool editable = true;
    std::optional<std::string> refusal;
    std::vector<TablePlan> saved;
    InlineExecutor preparation;
    std::unique_ptr<TableWorkspace> sheet;

    void build(TablePlan plan, std::string tableID = "T",
               std::optional<SharedBytes> data = std::nullopt) {
        PDFInspection inspection = inspectionTagging(plan);
        sheet = std::make_unique<TableWorkspace>(
            std::move(data), Uuid::random(), std::move(inspection), preparation,
            [](const StructureItem& item) { return item.id == "a" ? "Region" : std::string(); },
            [this] { return editable; },
            [this](const TablePlan& handed) {
                if (refusal)
                    throw LocalError(*refusal);
                saved.push_back(handed);
            },
            std::make_shared<const TablePlan>(std::move(plan)), std::move(tableID), announcer);
        sheet->show();
        QApplication::processEvents();
    }
    QModelIndex at(int row, int column) const { return sheet->grid()->model()->index(row, column); }
    void click(int row, int column) const {
        sheet->grid()->scrollTo(at(row, column));
        QTest::mouseClick(sheet->grid()->viewport(), Qt::LeftButton, {},
                          sheet->grid()->visualRect(at(row, column)).center());
    }
    QAccessibleInterface* cellInterface(int row, int column) const {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(sheet->grid());
        return table && table->tableInterface() ? table->tableInterface()->cellAt(row, column)
                                                : nullptr;
    }
};

TEST_F(TableWorkspaceSheet, HundredByHundredGridOpensAndScrollsWithoutAWidgetPerCell) {
    build(hundredByHundred());
    ASSERT_FALSE(sheet->showsEmptyState());
    EXPECT_EQ(sheet->slotModel().rowCount(), 100);
    EXPECT_EQ(sheet->slotModel().columnCount(), 100);
    EXPECT_LT(sheet->grid()->findChildren<QWidget*>().size(), 50);

    sheet->grid()->scrollTo(at(99, 99));
    QApplication::processEvents();
    EXPECT_TRUE(
        sheet->grid()->viewport()->rect().intersects(sheet->grid()->visualRect(at(99, 99))));
    EXPECT_EQ(sheet->grid()->verticalScrollBar()->value(),
              sheet->grid()->verticalScrollBar()->maximum());
    EXPECT_EQ(at(99, 90).data(TableSlotModel::idRole).toString(), "R99C9");
    EXPECT_FALSE(at(99, 90).data(TableSlotModel::continuationRole).toBool());
    EXPECT_TRUE(at(99, 99).data(TableSlotModel::continuationRole).toBool());
    EXPECT_FALSE(at(100, 0).isValid());

    click(99, 99);
    EXPECT_EQ(sheet->model().selection(), std::set<std::string>{"R99C9"});
    EXPECT_TRUE(at(99, 90).data(TableSlotModel::selectedRole).toBool());
}

TEST_F(TableWorkspaceSheet, CellsReadAsLabelSelectionAndIdentifier) {
    TablePlan plan = tableOfRows({{"a", "b", "c"}});
    elementOf(plan, "b").colSpan = 2;
    elementOf(plan, "a").role = "TH";
    elementOf(plan, "a").headers = std::vector<std::string>{};
    removeElement(plan, "c");
    build(plan);

    QAccessibleInterface* first = cellInterface(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(QAccessible::Name),
              "Row 1, column 1, TH, spans 1 rows and 1 columns, Region");
    EXPECT_EQ(first->text(QAccessible::Description), "Not selected");
    EXPECT_EQ(at(0, 0).data(TableSlotModel::identifierRole).toString(), "table.cell.0.0");
    EXPECT_EQ(at(0, 1).data(TableSlotModel::identifierRole).toString(), "table.cell.0.1");
    EXPECT_EQ(at(0, 1).data(TableSlotModel::textRole).toString(), "Retained content");
    EXPECT_EQ(at(0, 1).data(TableSlotModel::spansRole).toString(), "1 \u00D7 2 \u00B7 0 headers");
    EXPECT_EQ(cellInterface(0, 1)->text(QAccessible::Name),
              "Row 1, column 2, TD, spans 1 rows and 2 columns, ");

    QAccessibleInterface* continuation = cellInterface(0, 2);
    ASSERT_NE(continuation, nullptr);
    EXPECT_EQ(continuation->text(QAccessible::Name),
              "Row 1, column 3, continuation of spanned cell");
    EXPECT_TRUE(at(0, 2).data(TableSlotModel::identifierRole).isNull());

    click(0, 0);
    EXPECT_EQ(cellInterface(0, 0)->text(QAccessible::Description), "Selected");
}

TEST_F(TableWorkspaceSheet, PressesToggleCellsAndTheSidePanelFollows) {
    TablePlan plan = tableOfRows({{"a", "b", "c"}, {"d", "e", "f"}});
    build(plan);
    EXPECT_FALSE(sheet->roleMenuButton()->isEnabled());

    click(0, 0);
    EXPECT_EQ(sheet->model().selection(), std::set<std::string>{"a"});
    EXPECT_TRUE(sheet->roleMenuButton()->isEnabled());
    EXPECT_FALSE(sheet->mergeButton()->isEnabled());
    EXPECT_TRUE(sheet->splitButton()->isEnabled());
    EXPECT_EQ(sheet->cellContents()->toPlainText(), "TD \u00B7 Row 1, column 1\nRegion");

    click(0, 1);
    EXPECT_TRUE(sheet->mergeButton()->isEnabled());
    EXPECT_FALSE(sheet->splitButton()->isEnabled());
    click(0, 1);
    EXPECT_EQ(sheet->model().selection(), std::set<std::string>{"a"});

    // The keyboard: Space toggles the current position.
    sheet->grid()->setFocus();
    sheet->grid()->setCurrentIndex(at(1, 2));
    QTest::keyClick(sheet->grid(), Qt::Key_Space);
    EXPECT_EQ(sheet->model().selection(), (std::set<std::string>{"a", "f"}));

    const QString rectangle =
        "Select a complete rectangle of cells. A merge cannot cross unselected cells.";
    sheet->mergeButton()->click();
    EXPECT_TRUE(sheet->error()->isVisible());
    EXPECT_EQ(sheet->error()->text(), rectangle);
    EXPECT_EQ(announcer.said, QStringList{rectangle});
    EXPECT_EQ(sheet->model().selection(), (std::set<std::string>{"a", "f"}));
}

TEST_F(TableWorkspaceSheet, TabReachesEveryEnabledControlAndEachIsNamed) {
    TablePlan plan = tableOfRows({{"a", "b"}});
    plan.push_back(planElement("T2", "Table", "Doc"));
    plan.push_back(planElement("S0", "TR", "T2"));
    plan.push_back(planElement("e", "TD", "S0"));
    plan.push_back(planElement("f", "TD", "S0"));
    build(plan);
    click(0, 0);
    click(0, 1);
    sheet->activateWindow();
    sheet->cancelButton()->setFocus();
    std::vector<QWidget*> reached;
    for (int step = 0; step < 40; ++step) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || std::ranges::find(reached, focused) != reached.end())
            break;
        reached.push_back(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    const std::vector<QWidget*> expected{
        sheet->cancelButton(),   sheet->backButton(),
        sheet->summary(),        sheet->tablePicker(),
        sheet->grid(),           sheet->roleMenuButton(),
        sheet->mergeButton(),    sheet->associateButton(),
        sheet->joinMenuButton(), sheet->separateButton(),
        sheet->cellContents(),
    };
    for (QWidget* control : expected) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_NE(std::ranges::find(reached, control), reached.end());
    }
    for (QWidget* control : reached) {
        if (control->parentWidget() == sheet.get())
            continue; // the sheet's own scroll area, which scrolls it on a small screen
        const auto* button = qobject_cast<QAbstractButton*>(control);
        EXPECT_FALSE(control->accessibleName().isEmpty() && (!button || button->text().isEmpty()))
            << control->metaObject()->className();
    }
}

TEST_F(TableWorkspaceSheet, AnUnbuildableTableShowsWhyAndKeepsThePicker) {
    TablePlan plan = tableOfRows({{"a", "b"}});
    elementOf(plan, "b").colSpan = 200;
    plan.push_back(planElement("T2", "Table", "Doc"));
    plan.push_back(planElement("S0", "TR", "T2"));
    plan.push_back(planElement("e", "TD", "S0"));
    build(plan);
    EXPECT_TRUE(sheet->showsEmptyState());
    EXPECT_EQ(sheet->tablePicker()->count(), 2);
    EXPECT_EQ(sheet->tablePicker()->itemText(1), "Table 2");
    sheet->tablePicker()->setCurrentIndex(1);
    EXPECT_EQ(sheet->model().tableID(), "T2");
    EXPECT_FALSE(sheet->showsEmptyState());
    EXPECT_EQ(sheet->canvas(), nullptr);
}

TEST_F(TableWorkspaceSheet, ThePageFollowsTheFocusedCellAndItsPicksToggleCells) {
    TablePlan plan = tableOfRows({{"a", "b"}});
    plan.push_back(planElement("p", "P", "b"));
    build(plan, "T", SharedBytes(Bytes{'%', 'P', 'D', 'F'}));
    ASSERT_NE(sheet->canvas(), nullptr);
    EXPECT_TRUE(sheet->canvas()->isVisible());
    std::shared_ptr<const ReadingOverlayContext> context =
        sheet->canvas()->readingOverlay().context();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->selectedTag, "T");
    EXPECT_EQ(context->modelKey, sheet->model().overlayKey());
    EXPECT_TRUE(context->linked);
    EXPECT_FALSE(context->showAll);

    context->select("p", 1);
    QApplication::processEvents();
    EXPECT_EQ(sheet->model().selection(), std::set<std::string>{"b"});
    EXPECT_EQ(sheet->canvas()->readingOverlay().context()->selectedTag, "b");
}

TEST_F(TableWorkspaceSheet, CancelClosesAtOnceOnlyWhileNothingChanged) {
    build(tableOfRows({{"a", "b"}}));
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);

    build(tableOfRows({{"a", "b"}}));
    sheet->summary()->setPlainText("Totals by region");
    EXPECT_EQ(elementOf(sheet->model().plan(), "T").summary, "Totals by region");
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    QMessageBox* confirmation = sheet->discardConfirmation();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->text(), "Discard your table changes?");
    QTest::keyClick(confirmation, Qt::Key_Escape); // "Keep editing"
    QApplication::processEvents();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->model().confirmingCancel());

    sheet->cancelButton()->click();
    confirmation = sheet->discardConfirmation();
    ASSERT_NE(confirmation, nullptr);
    QPushButton* discard = nullptr;
    for (QAbstractButton* button : confirmation->buttons())
        if (button->text() == "Discard changes")
            discard = qobject_cast<QPushButton*>(button);
    ASSERT_NE(discard, nullptr);
    EXPECT_EQ(confirmation->buttonRole(discard), QMessageBox::DestructiveRole);
    discard->click();
    QApplication::processEvents();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(saved.empty());
}

TEST_F(TableWorkspaceSheet, BackToStructureHandsThePlanOverOrShowsTheRefusal) {
    build(tableOfRows({{"a", "b"}}));
    EXPECT_TRUE(sheet->backButton()->isDefault());
    click(0, 0);
    sheet->roleMenuButton()->menu()->actions().at(1)->trigger(); // Column header
    ASSERT_EQ(elementOf(sheet->model().plan(), "a").scope, "Column");
    EXPECT_TRUE(sheet->undoButton()->isEnabled());
    EXPECT_FALSE(sheet->redoButton()->isEnabled());

    refusal = "Associated headers must be header cells in the same table.";
    sheet->backButton()->click();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->error()->text(), QString::fromStdString(*refusal));

    editable = false;
    sheet->refreshEditing();
    EXPECT_FALSE(sheet->backButton()->isEnabled());
    EXPECT_FALSE(sheet->summary()->isEnabled());

    editable = true;
    refusal.reset();
    sheet->refreshEditing();
    sheet->summary()->setFocus();
    QTest::keyClick(sheet->summary(), Qt::Key_Return); // the default action
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(elementOf(saved[0], "a").role, "TH");
}

} // namespace
} // namespace pelorin::test
