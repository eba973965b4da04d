// The "Document colors" sheet offscreen: leaving with and without changes, the replacement field
// while typing, and the keyboard walk.

#include "Pelorin/ui/ColorWorkspace.h"
#include "Pelorin/ui/ColorsMode.h"
#include "Pelorin/ui/ContrastCheckFrame.h"
#include "Pelorin/ui/ContrastPanel.h"
#include "tests/colour_workspace/WorkspaceFixture.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TabWalk.h"
#include "tests/ui/UiDoubles.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using Mode = ColorWorkspaceModel::Mode;

class ColorSheet : public ::testing::Test {
protected:
    test::FakeColorHost* host = nullptr;
    test::ManualExecutor executor;
    test::RecordingAnnouncer announcer;
    QDialog dialog;
    ColorWorkspace* sheet = nullptr;
    int closes = 0;

    void SetUp() override {
        auto fake = std::make_unique<test::FakeColorHost>();
        fake->open = test::projectWith(
            {test::instruction("a", "#777777"), test::instruction("b", "#C8C8C8")},
            std::vector<GraphicFact>{}, test::PdfFixture::untaggedText());
        host = fake.get();
        ContrastMeasure measure = [](const SharedBytes&, const std::vector<GraphicFact>&,
                                     const std::map<std::string, std::string>&,
                                     const std::function<bool()>&) {
            ContrastResults results;
            results.report.issues = {test::textIssue("1:1", 1, "#777777", "The quick brown fox")};
            results.report.measuredLines = 3;
            return results;
        };
        sheet = new ColorWorkspace(
            std::move(fake), executor, std::move(measure), announcer, [this] { ++closes; },
            &dialog);
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(sheet);
        dialog.resize(ColorWorkspace::wanted);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    void showMode(Mode mode) { sheet->modeButton(mode)->click(); }
    void settle() {
        test::deliverEvents();
        while (executor.runNext())
            test::deliverEvents();
    }
};

TEST_F(ColorSheet, CancelAsksOnlyAfterAChange) {
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // A shortcut presses its button visibly, a moment later.
    for (int wait = 0; wait < 100 && closes == 0; ++wait)
        QTest::qWait(10);
    EXPECT_EQ(closes, 1) << "Escape is Cancel, and nothing changed";

    showMode(Mode::colors);
    QLineEdit* field = sheet->colorsMode()->replacement();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "#000000");
    sheet->cancelButton()->click();
    QMessageBox* question = sheet->discardConfirmation();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Discard your color changes?");
    EXPECT_EQ(question->windowModality(), Qt::WindowModal);

    question->findChild<QPushButton*>("colors.discard.keep")->click();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(sheet->model().edits(), std::vector{test::edit("a", "#000000")});

    sheet->cancelButton()->click();
    question = sheet->discardConfirmation();
    ASSERT_NE(question, nullptr);
    question->findChild<QPushButton*>("colors.discard.discard")->click();
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(host->writes.empty());
}

TEST_F(ColorSheet, ReplacementFieldUpperCasesWhereTheCursorIs) {
    showMode(Mode::colors);
    QLineEdit* field = sheet->colorsMode()->replacement();
    ASSERT_EQ(field->text(), "#777777");
    field->setFocus();
    field->setCursorPosition(1);
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(field->text(), "#AB777777");
    EXPECT_EQ(field->cursorPosition(), 3);
    EXPECT_EQ(sheet->model().edits(), std::vector{test::edit("a", "#AB777777")});
}

TEST_F(ColorSheet, SavingRefusedKeepsTheSheetWithItsSentence) {
    showMode(Mode::colors);
    QLineEdit* field = sheet->colorsMode()->replacement();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "#12");
    sheet->saveButton()->click();
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(sheet->errorLine()->isVisible());
    EXPECT_EQ(sheet->errorLine()->text(), "Choose unique color instructions from this PDF and use "
                                          "six-digit colors such as #18202B.");
    EXPECT_EQ(field->text(), "#12");
}

TEST_F(ColorSheet, TabReachesEveryControlAndEachHasAName) {
    sheet->contrastPanel()->frame()->checkButton()->click();
    settle();
    ASSERT_EQ(sheet->contrastPanel()->frame()->content(), PanelContent::results);
    EXPECT_EQ(sheet->contrastPanel()->frame()->list()->currentRow(), 0);
    test::expectTabReachesNamedControls(*sheet);

    showMode(Mode::colors);
    test::expectTabReachesNamedControls(*sheet);
}

} // namespace
} // namespace pelorin
