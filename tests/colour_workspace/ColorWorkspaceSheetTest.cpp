// The "Document colors" sheet offscreen: leaving with and without changes, the replacement field
// while typing, and the keyboard walk.

#include "Pelorin/ui/colour/ColorSamples.h"
#include "Pelorin/ui/colour/ColorWorkspace.h"
#include "Pelorin/ui/colour/ColorsMode.h"
#include "Pelorin/ui/colour/ContrastCheckFrame.h"
#include "Pelorin/ui/colour/ContrastPanel.h"
#include "Pelorin/ui/colour/GraphicsPanel.h"
#include "tests/colour_workspace/WorkspaceFixture.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TabWalk.h"
#include "tests/ui/UiDoubles.h"

#include <QAbstractButton>
#include <QAccessible>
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

// Holds the real sheet in a shown dialog with a fake document behind it and a canned measurement,
// so the tests work through clicks and keys as a user would.
class ColorSheet : public ::testing::Test {
protected:
    // Not owned: the sheet receives the host, and this pointer only looks into it, so it is valid
    // no longer than the sheet.
    test::FakeColorHost* host = nullptr;
    test::ManualExecutor executor;
    test::RecordingAnnouncer announcer;
    // Declared after the executor and the announcer, so it is destroyed before them and takes the
    // sheet, its child, along while both still exist.
    QDialog dialog;
    ColorWorkspace* sheet = nullptr;
    int closes = 0;

    void SetUp() override {
        auto fake = std::make_unique<test::FakeColorHost>();
        // The instructions carry the colours the canned results report, #777777 for the text line
        // and #C8C8C8 for the graphic, so both issues have something to be fixed through.
        fake->open = test::projectWith(
            {test::instruction("a", "#777777"), test::instruction("b", "#C8C8C8")},
            std::vector<GraphicFact>{}, test::PdfFixture::untaggedText());
        // The pointer is taken before the host is moved into the sheet; afterwards the unique
        // pointer is empty.
        host = fake.get();
        // The arguments are ignored, so the results do not depend on the PDF or the draft. One
        // check fills both the text and the graphics panel.
        ContrastMeasure measure = [](const SharedBytes&, const std::vector<GraphicFact>&,
                                     const std::map<std::string, std::string>&,
                                     const std::function<bool()>&) {
            ContrastResults results;
            results.report.issues = {test::textIssue("1:1", 1, "#777777", "The quick brown fox")};
            results.report.measuredLines = 3;
            results.graphics.items = {test::graphicIssue(1, "#C8C8C8", {"b"})};
            return results;
        };
        // The close callback only counts. The dialog stays open after a close, which lets a test
        // go on and close a second time.
        sheet = new ColorWorkspace(
            std::move(fake), executor, std::move(measure), announcer, [this] { ++closes; },
            &dialog);
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(sheet);
        dialog.resize(ColorWorkspace::wanted);
        dialog.show();
        dialog.activateWindow();
        // Key events and focus need an active window, so a dialog that never becomes active fails
        // the setup.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    void showMode(Mode mode) { sheet->modeButton(mode)->click(); }
    // Events are delivered before the first job and after each one, because a click may queue work
    // and finished work posts its result back to this thread.
    void settle() {
        test::deliverEvents();
        while (executor.runNext())
            test::deliverEvents();
    }
};

// Goes through three exits in turn: unchanged, which closes at once; changed and kept, which
// leaves the draft alone; changed and discarded, which closes without writing.
TEST_F(ColorSheet, CancelAsksOnlyAfterAChange) {
    // The document tools title the window that holds it so.
    EXPECT_EQ(sheet->windowTitle(), "Document colors");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // A shortcut presses its button visibly, a moment later.
    for (int wait = 0; wait < 100 && closes == 0; ++wait)
        QTest::qWait(10);
    EXPECT_EQ(closes, 1) << "Escape is Cancel, and nothing changed";

    // Typing a replacement is what makes the sheet changed. The selection is replaced as a whole,
    // so the draft ends with #000000 for instruction a.
    showMode(Mode::colors);
    QLineEdit* field = sheet->colorsMode()->replacement();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "#000000");
    QTest::keyClick(field, Qt::Key_Escape); // Cancel, not the dialog's own rejection
    QMessageBox* question = nullptr;
    // Polls for at most about a second, in steps of 10 milliseconds, since the question appears
    // only after the shortcut has pressed its button.
    for (int wait = 0; wait < 100 && !question; ++wait) {
        QTest::qWait(10);
        question = sheet->discardConfirmation();
    }
    ASSERT_NE(question, nullptr);
    // The count is still 1 from the first Escape and the dialog is still visible, so neither the
    // sheet nor the dialog closed before the answer.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(question->text(), "Discard your color changes?");
    EXPECT_EQ(question->windowModality(), Qt::WindowModal);

    // The buttons are found by object name, so these names are part of what the tests rely on,
    // apart from the visible texts.
    QPushButton* discard = question->findChild<QPushButton*>("colors.discard.discard");
    QPushButton* keep = question->findChild<QPushButton*>("colors.discard.keep");
    ASSERT_TRUE(discard && keep);
    EXPECT_EQ(discard->text(), "Discard changes");
    EXPECT_EQ(question->buttonRole(discard), QMessageBox::DestructiveRole);
    EXPECT_EQ(keep->text(), "Keep editing");
    EXPECT_EQ(question->buttonRole(keep), QMessageBox::RejectRole);

    keep->click();
    EXPECT_EQ(closes, 1);
    // Keeping on must leave the typed colour in the draft, not merely leave the sheet open.
    EXPECT_EQ(sheet->model().edits(), std::vector{test::edit("a", "#000000")});

    sheet->cancelButton()->click();
    question = sheet->discardConfirmation();
    ASSERT_NE(question, nullptr);
    question->findChild<QPushButton*>("colors.discard.discard")->click();
    EXPECT_EQ(closes, 2);
    // Nothing reached the host in the whole test; a discarded draft lives and ends in the sheet's
    // model.
    EXPECT_TRUE(host->writes.empty());
}

// Two letters typed after the # go in before the old digits: #777777 becomes #AB777777 and the
// cursor moves from 1 to 3. Replacing the text to change its case could throw the cursor to the
// end.
TEST_F(ColorSheet, ReplacementFieldUpperCasesWhereTheCursorIs) {
    showMode(Mode::colors);
    QLineEdit* field = sheet->colorsMode()->replacement();
    ASSERT_EQ(field->text(), "#777777");
    field->setFocus();
    field->setCursorPosition(1);
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(field->text(), "#AB777777");
    EXPECT_EQ(field->cursorPosition(), 3);
    // The draft takes the text as typed, here eight digits. An unfinished colour is refused at
    // saving and not while typing.
    EXPECT_EQ(sheet->model().edits(), std::vector{test::edit("a", "#AB777777")});
}

// A three-character value cannot be saved. The sheet must stay, show the sentence and keep what
// was typed, so the user can finish it.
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

// The check runs first because the lists and the controls of a result exist for the walk only once
// there are results.
TEST_F(ColorSheet, TabReachesEveryControlAndEachHasAName) {
    sheet->contrastPanel()->frame()->checkButton()->click();
    settle();
    ASSERT_EQ(sheet->contrastPanel()->frame()->content(), PanelContent::results);
    // The first row is selected without a click, so the controls that act on the current issue are
    // part of the walk.
    EXPECT_EQ(sheet->contrastPanel()->frame()->list()->currentRow(), 0);
    test::expectTabReachesNamedControls(*sheet);

    // No second check is needed: the one above already brought the graphics result.
    showMode(Mode::graphics);
    ASSERT_EQ(sheet->graphicsPanel()->frame()->list()->currentRow(), 0);
    test::expectTabReachesNamedControls(*sheet);

    showMode(Mode::colors);
    test::expectTabReachesNamedControls(*sheet);
}

// The colour samples are decoration beside texts that name the same colours: assistive technology
// reads the rows by their texts and is told the editor's swatch is not showing.
TEST_F(ColorSheet, RowsAreNamedByTheirTextsAndSwatchesAreHidden) {
    sheet->contrastPanel()->frame()->checkButton()->click();
    settle();
    QAccessibleInterface* issues =
        QAccessible::queryAccessibleInterface(sheet->contrastPanel()->frame()->list());
    ASSERT_TRUE(issues && issues->childCount() >= 1);
    // The name joins the line's text with its page and ratio. The numbers come from the textIssue
    // helper, a ratio of 2.5 shown as 2.50:1 and a need of 4.5.
    EXPECT_EQ(issues->child(0)->text(QAccessible::Name),
              "The quick brown fox, Page 1 · 2.50:1, needs 4.5:1");

    showMode(Mode::colors);
    QAccessibleInterface* instructions =
        QAccessible::queryAccessibleInterface(sheet->colorsMode()->list());
    ASSERT_TRUE(instructions && instructions->childCount() == 2);
    // The second row is instruction b, named by its colour, its usage and its page, so the name
    // tells what the sample beside it shows.
    EXPECT_EQ(instructions->child(1)->text(QAccessible::Name), "#C8C8C8 · Fill, Page 1");

    const auto swatches = sheet->findChildren<ColorSwatch*>();
    // The loop below would pass over an empty list, so at least one swatch has to be found first.
    ASSERT_FALSE(swatches.empty());
    for (ColorSwatch* swatch : swatches) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(swatch);
        ASSERT_NE(accessible, nullptr);
        EXPECT_TRUE(accessible->state().invisible);
        EXPECT_TRUE(accessible->text(QAccessible::Name).isEmpty());
    }
}

// Both panels' canvases show what the check measures, reloaded with every revision.
TEST(ColorCanvas, ShowsTheCheckedOutputElseTheOriginal) {
    // Without a project the identity falls back to revision 0 and there is nothing to load.
    const CanvasContent none = ContrastCheckFrame::measuredPage(std::nullopt, "contrast-");
    EXPECT_EQ(none.identity, "contrast-0");
    EXPECT_FALSE(none.data);

    LocalProject project = test::projectWith({});
    // The revision goes into the identity, so revision 4 gives graphics-4 and any later revision a
    // new one. The prefix keeps the two panels' canvases apart.
    project.revision = 4;
    const CanvasContent original = ContrastCheckFrame::measuredPage(project, "graphics-");
    EXPECT_EQ(original.identity, "graphics-4");
    EXPECT_EQ(original.data, project.original);
    EXPECT_EQ(original.projectId, project.id);

    // Once there is a checked output it replaces the original, since that is what the check
    // measures.
    project.candidate = SharedBytes(Bytes{'o', 'u', 't'});
    EXPECT_EQ(ContrastCheckFrame::measuredPage(project, "contrast-").data, project.candidate);
}

} // namespace
} // namespace pelorin
