// The "Fonts & tag roles" sheet offscreen: saving and cancelling, a refused save, the controls that
// follow editing, the code table, the role cards, the empty states and the keyboard walk.

#include "Pelorin/ui/tools/SemanticFontsMode.h"
#include "Pelorin/ui/tools/SemanticRolesMode.h"
#include "Pelorin/ui/tools/SemanticWorkspace.h"
#include "Pelorin/ui/tools/UnicodeCodeTable.h"
#include "Pelorin/ui/widgets/EmptyStateView.h"
#include "tests/semantic_workspace/SemanticFixture.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TabWalk.h"
#include "tests/ui/UiDoubles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using Mode = SemanticDraft::Mode;

class SemanticSheet : public ::testing::Test {
protected:
    test::FakeSemanticHost* host = nullptr;
    test::RecordingAnnouncer announcer;
    QDialog dialog;
    SemanticWorkspace* sheet = nullptr;
    int closes = 0;

    void open(std::optional<LocalProject> project) {
        auto fake = std::make_unique<test::FakeSemanticHost>();
        fake->open = std::move(project);
        host = fake.get();
        sheet = new SemanticWorkspace(
            std::move(fake), announcer, [this] { ++closes; }, &dialog);
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(sheet);
        dialog.resize(SemanticWorkspace::wanted);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    void openFixture() {
        open(test::semanticProject(test::semanticInspection(), test::PdfFixture::untaggedText(3)));
    }

    SemanticFontsMode& fonts() const { return *sheet->fontsMode(); }
    SemanticRolesMode& roles() const { return *sheet->rolesMode(); }
    // Types `text` into the reviewed field of the table's `row`.
    void type(int row, const QString& text) {
        UnicodeCodeTable& table = *fonts().tableModel();
        ASSERT_TRUE(
            table.setData(table.index(row, UnicodeCodeTable::reviewed), text, Qt::EditRole));
    }
};

TEST_F(SemanticSheet, SaveCommitsOnceAndCloses) {
    openFixture();
    ASSERT_TRUE(fonts().showsFonts());
    EXPECT_EQ(fonts().list()->count(), 3);
    EXPECT_EQ(fonts().list()->currentRow(), 0);
    EXPECT_FALSE(fonts().resetButton()->isEnabled());
    type(3, QStringLiteral("a"));
    type(4, QStringLiteral("b"));
    EXPECT_TRUE(fonts().resetButton()->isEnabled());
    fonts().embedToggle()->click();

    sheet->saveButton()->click();
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(host->writes.size(), 1U);
    EXPECT_EQ(host->writes[0].fonts,
              (std::vector<UnicodeMapEdit>{{"F1", {{"61", "a"}, {"62", "b"}}}}));
    EXPECT_EQ(host->writes[0].embed, std::vector<std::string>{"F1"});
    EXPECT_EQ(host->writes[0].roles, std::nullopt);
}

TEST_F(SemanticSheet, TypingInACodeFieldDraftsAsItGoes) {
    openFixture();
    QTableView* table = fonts().table();
    table->setFocus();
    table->setCurrentIndex(fonts().tableModel()->index(0, UnicodeCodeTable::reviewed));
    QTest::keyClick(table, Qt::Key_X);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr) << "typing opens the field";
    EXPECT_EQ(field->accessibleName(), "Unicode for 41");
    QTest::keyClick(field, Qt::Key_Y);
    EXPECT_EQ(sheet->draft().mappings(), (std::vector<UnicodeMapEdit>{{"F1", {{"41", "xy"}}}}));
    EXPECT_TRUE(fonts().resetButton()->isEnabled());
    // Typing within the text keeps the cursor where it is.
    field->setCursorPosition(1);
    QTest::keyClick(field, Qt::Key_Z);
    EXPECT_EQ(field->text(), "xzy");
    EXPECT_EQ(field->cursorPosition(), 2);
    EXPECT_EQ(sheet->draft().mappedText("F1", {"41", "A"}), "xzy");
}

TEST_F(SemanticSheet, EscapeDropsTheDrafts) {
    openFixture();
    type(3, QStringLiteral("a"));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    for (int wait = 0; wait < 100 && closes == 0; ++wait)
        QTest::qWait(10);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(host->writes.empty());
}

TEST_F(SemanticSheet, RefusedSaveKeepsTheSheetTheDraftsAndTheSentence) {
    openFixture();
    type(0, QString()); // "41" reads "A": clearing it drafts the empty text
    sheet->saveButton()->click();
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(sheet->errorLine()->isVisible());
    EXPECT_EQ(sheet->errorLine()->text().toStdString(), test::mappedTextRefusal);
    EXPECT_EQ(sheet->draft().mappings(), (std::vector<UnicodeMapEdit>{{"F1", {{"41", ""}}}}));
    EXPECT_TRUE(host->writes.empty());
}

TEST_F(SemanticSheet, SaveAndEmbeddingFollowEditing) {
    openFixture();
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    EXPECT_TRUE(fonts().embedToggle()->isVisibleTo(sheet));
    EXPECT_TRUE(fonts().embedToggle()->isEnabled());
    host->editing = false;
    host->changed();
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_FALSE(fonts().embedToggle()->isEnabled());
    // The code fields follow only whether the font's map can be repaired.
    EXPECT_TRUE(fonts().tableModel()->flags(fonts().tableModel()->index(0, 2)) &
                Qt::ItemIsEditable);
}

TEST_F(SemanticSheet, CodeTableSearchesRecoversAndResets) {
    openFixture();
    UnicodeCodeTable& table = *fonts().tableModel();
    EXPECT_EQ(table.data(table.index(3, UnicodeCodeTable::original), Qt::DisplayRole), "Unknown");
    EXPECT_EQ(table.data(table.index(3, UnicodeCodeTable::reviewed), UnicodeCodeTable::sourceRole),
              "Font encoding");
    EXPECT_EQ(table.data(table.index(3, UnicodeCodeTable::reviewed), Qt::AccessibleTextRole),
              "Unicode for 61");
    fonts().reviewButton()->click();
    EXPECT_EQ(table.data(table.index(3, UnicodeCodeTable::reviewed), Qt::DisplayRole), "a");
    EXPECT_TRUE(fonts().resetButton()->isEnabled());

    QTest::keyClicks(fonts().searchField(), "ff");
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.data(table.index(0, UnicodeCodeTable::code), Qt::DisplayRole), "00ff");
    fonts().searchField()->clear();
    EXPECT_EQ(table.rowCount(), 5);

    fonts().resetButton()->click();
    EXPECT_EQ(table.data(table.index(0, UnicodeCodeTable::reviewed), Qt::DisplayRole), "A");
    EXPECT_FALSE(fonts().resetButton()->isEnabled());

    // A font whose map cannot be repaired: its fields and the review stay closed.
    fonts().list()->setCurrentRow(1);
    EXPECT_EQ(sheet->draft().selected(), "F2");
    EXPECT_FALSE(table.flags(table.index(0, UnicodeCodeTable::reviewed)) & Qt::ItemIsEditable);
    EXPECT_FALSE(table.setData(table.index(0, UnicodeCodeTable::reviewed), "y", Qt::EditRole));
}

TEST_F(SemanticSheet, RoleCardsEditTheRoleMap) {
    openFixture();
    sheet->modeButton(Mode::roles)->click();
    ASSERT_TRUE(roles().showsCards());
    ASSERT_EQ(roles().pickers().size(), 2U);
    EXPECT_EQ(roles().pickers()[0]->currentText(), "H1");
    EXPECT_EQ(roles().removeButtons()[0], nullptr) << "a used role cannot be removed";
    ASSERT_NE(roles().removeButtons()[1], nullptr);
    EXPECT_EQ(roles().overrideButton()->text(), "Remove invalid overrides");

    QComboBox* picker = roles().pickers()[0];
    picker->setCurrentIndex(picker->findText("H2"));
    emit picker->activated(picker->currentIndex());
    EXPECT_EQ(sheet->draft().roles()[0].standard, "H2");
    EXPECT_EQ(roles().overrideButton()->text(), "Override removal included");
    EXPECT_FALSE(roles().overrideButton()->isEnabled());

    roles().removeButtons()[1]->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(roles().pickers().size(), 1U);
    sheet->saveButton()->click();
    ASSERT_EQ(host->writes.size(), 1U);
    EXPECT_EQ(host->writes[0].roles, (std::vector<RoleMappingEdit>{{"Heading", "H2"}}));
}

TEST_F(SemanticSheet, EmptyStates) {
    open(std::nullopt);
    EXPECT_FALSE(fonts().showsFonts());
    EXPECT_EQ(fonts().emptyState()->title()->text(), "No text fonts found");
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    sheet->modeButton(Mode::roles)->click();
    EXPECT_FALSE(roles().showsCards());
    EXPECT_EQ(roles().emptyState()->title()->text(), "No custom roles to map");
    EXPECT_FALSE(roles().overrideRow()->isVisibleTo(sheet));
}

TEST_F(SemanticSheet, FontInspectionUnavailableWinsOverTheList) {
    PDFInspection inspection = test::semanticInspection();
    inspection.fontReason = "Fonts could not be read from this PDF.";
    open(test::semanticProject(inspection));
    EXPECT_FALSE(fonts().showsFonts());
    EXPECT_EQ(fonts().emptyState()->title()->text(), "Font inspection unavailable");
    EXPECT_EQ(fonts().emptyState()->description()->text(),
              "Fonts could not be read from this PDF.");
}

TEST_F(SemanticSheet, TabReachesEveryControlAndEachHasAName) {
    openFixture();
    test::expectTabReachesNamedControls(*sheet);
    sheet->modeButton(Mode::roles)->click();
    test::expectTabReachesNamedControls(*sheet);
}

} // namespace
} // namespace pelorin
