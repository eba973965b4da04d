// The page-region sheet as a person uses it: items ticked in its list, typed coordinates in the
// person's locale, the two actions on the host's plan while the sheet stays open, and a document
// without pages.

#include "Pelorin/ui/structure/RegionWorkspace.h"

#include "Pelorin/ui/structure/RegionItemListModel.h"
#include "Pelorin/ui/widgets/canvas/RegionPage.h"
#include "Pelorin/ui/widgets/rows/WrappedRowList.h"
#include "core/base/LocalError.h"
#include "core/structure/StructureRow.h"
#include "tests/structure/PlanTesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

PDFContentItem onPage(const std::string& id, const std::string& text,
                      std::optional<std::vector<double>> bounds = std::nullopt) {
    PDFContentItem made = contentItem(id);
    made.text = text;
    made.bounds = std::move(bounds);
    return made;
}

PDFInspection onePage() {
    PDFInspection inspection = untagged({onPage("c1", "Title", std::vector<double>{0, 0, 50, 50}),
                                         onPage("c2", "Body"), onPage("c3", "")});
    inspection.pageCount = 1;
    return inspection;
}

// The structure workspace as the sheet meets it: it keeps each plan handed back.
struct PlanHost {
    Plan plan{element("D", "Document"), element("p1", "P", "D", {"c1"}),
              element("p2", "P", "D", {"c2"}), element("p3", "P", "D", {"c3"})};
    bool canEdit = true;
};

class RegionWorkspaceTest : public ::testing::Test {
protected:
    PlanHost host;
    std::unique_ptr<RegionWorkspace> sheet;

    void open(PDFInspection inspection) {
        // Bytes that are no PDF: the page stays empty and every item is ticked by hand.
        sheet = std::make_unique<RegionWorkspace>(
            SharedBytes(Bytes{}), std::move(inspection), host.plan, 1,
            [this] { return host.canEdit; },
            [this](Plan next, std::optional<std::string>) {
                if (!host.canEdit)
                    throw LocalError("Editing is unavailable.");
                host.plan = std::move(next);
            },
            [this] { return host.plan; });
        sheet->show();
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    }
    int rowCount() { return sheet->itemList().model()->rowCount(); }
    QModelIndex row(const std::string& id) {
        QAbstractItemModel& rows = *sheet->itemList().model();
        for (int index = 0; index < rows.rowCount(); ++index)
            if (rows.index(index, 0).data(RegionItemListModel::idRole).toString().toStdString() ==
                id)
                return rows.index(index, 0);
        return {};
    }
    Qt::CheckState checkState(const std::string& id) {
        return row(id).data(Qt::CheckStateRole).value<Qt::CheckState>();
    }
    // Space on the item's row, as a person ticks it from the keyboard.
    void tick(const std::string& id) {
        const QModelIndex item = row(id);
        ASSERT_TRUE(item.isValid());
        WrappedRowList& list = sheet->itemList();
        list.setFocus();
        list.setCurrentIndex(item);
        QTest::keyClick(&list, Qt::Key_Space);
        ASSERT_EQ(checkState(id), Qt::Checked);
    }
    void chooseRole(const std::string& role) {
        auto* roles = sheet->findChild<QComboBox*>(QStringLiteral("region.role"));
        roles->setCurrentIndex(roles->findData(QString::fromStdString(role)));
    }
};

TEST_F(RegionWorkspaceTest, TwoActionsWhileTheSheetStaysOpenBothHold) {
    open(onePage());
    EXPECT_FALSE(sheet->assignButton().isEnabled()) << "nothing selected";
    chooseRole("H1");
    tick("c1");
    ASSERT_TRUE(sheet->assignButton().isEnabled());
    sheet->assignButton().click();
    EXPECT_EQ(find(host.plan, "p1").role, "H1");
    EXPECT_EQ(checkState("c1"), Qt::Unchecked) << "a successful action clears the selection";

    chooseRole("H2");
    tick("c2");
    sheet->assignButton().click();
    EXPECT_EQ(find(host.plan, "p1").role, "H1") << "the first action survives the second";
    EXPECT_EQ(find(host.plan, "p2").role, "H2");

    tick("c3");
    tick("c2");
    sheet->groupButton().click();
    EXPECT_EQ(find(host.plan, "p1").role, "H1");
    EXPECT_EQ(find(host.plan, "p2").role, "H2");
    EXPECT_EQ(find(host.plan, *find(host.plan, "p3").parent).role, "Sect");
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(RegionWorkspaceTest, ListRowsTitleCaptionAndRolesFollowTheModel) {
    open(onePage());
    ASSERT_EQ(rowCount(), 3);
    EXPECT_EQ(row("c3").data().toString(), "Text with no text");
    EXPECT_EQ(row("c2").data(Qt::AccessibleDescriptionRole).toString(),
              "Select manually; position not verified");
    auto* status = sheet->findChild<QLabel*>(QStringLiteral("region.status"));
    EXPECT_EQ(status->text(), QString::fromUtf8("0 selected \u00b7 3 without a verified position"))
        << "no page was read, so no position is known";
    auto* roles = sheet->findChild<QComboBox*>(QStringLiteral("region.role"));
    ASSERT_EQ(roles->count(), 13);
    EXPECT_EQ(roles->itemText(7).toStdString(), StructureRow::name("Figure"));
    EXPECT_EQ(roles->currentData().toString(), "P");
}

TEST_F(RegionWorkspaceTest, TypedCoordinatesFollowTheLocaleAndReachTheValidityMessage) {
    open(onePage());
    sheet->setLocale(QLocale(QLocale::German, QLocale::Germany));
    const std::tuple<int, const char*, double> typed[] = {
        {0, "-12,5", -12.5}, {1, "3", 3}, {2, "30.000", 30'000}, {3, "4,25", 4.25}};
    for (const auto& [index, text, value] : typed) {
        QLineEdit& field = sheet->coordinateField(index);
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, QString::fromLatin1(text));
    }
    EXPECT_EQ(sheet->model().rectangle(), QRectF(-12.5, 3, 30'000, 4.25)) << "nothing is clamped";
    EXPECT_EQ(sheet->coordinateField(0).accessibleName(), "Region left in PDF points");
    sheet->selectButton().setFocus(); // leaving a field shows its value in the locale
    EXPECT_EQ(sheet->coordinateField(2).text(), "30.000");
    sheet->selectButton().click();
    auto* error = sheet->findChild<QLabel*>(QStringLiteral("region.error"));
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), "Drag a rectangle on the page first, or enter its size in points.");
}

TEST_F(RegionWorkspaceTest, EditingUnavailableDisablesActionsUntilTheHostSaysOtherwise) {
    open(onePage());
    tick("c1");
    host.canEdit = false;
    sheet->refresh();
    EXPECT_FALSE(sheet->assignButton().isEnabled());
    EXPECT_FALSE(sheet->groupButton().isEnabled());
    host.canEdit = true;
    sheet->refresh();
    EXPECT_TRUE(sheet->groupButton().isEnabled());
}

TEST_F(RegionWorkspaceTest, ADocumentWithoutPagesDisablesTheStepperAndActions) {
    PDFInspection empty = onePage();
    empty.pageCount = 0;
    open(empty);
    EXPECT_FALSE(sheet->pageStepper().isEnabled());
    EXPECT_EQ(sheet->pageStepper().value(), 1);
    EXPECT_FALSE(sheet->selectButton().isEnabled());
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(sheet->assignButton().isEnabled());
    EXPECT_FALSE(sheet->groupButton().isEnabled());
}

TEST_F(RegionWorkspaceTest, EscapeClosesWithoutActing) {
    open(onePage());
    tick("c1");
    const Plan before = host.plan;
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(host.plan, before);
}

} // namespace
} // namespace pelorin::test
