// The review sheet of recognised text offscreen, over the open document model: what it shows,
// the percentage fields, the outline on a turned and an offset page, the selection kept on a line
// that cannot be written, and which ways of closing save.

#include "Pelorin/ui/drafting/OCRWorkspace.h"
#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/drafting/OCRPage.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/SheetPresenter.h"
#include "Pelorin/ui/widgets/DisclosureGroup.h"
#include "core/pdf/OCRPageRenderer.h"
#include "tests/ocr_review/OcrReviewFixture.h"
#include "tests/support/AgentDoubles.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TabWalk.h"
#include "tests/ui/UiDoubles.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::test {
namespace {

// Runs the review sheet through its real widgets in a shown dialog, on top of the fixture's
// project. present() builds the sheet over the document model, so its draft belongs to
// sheet->model() and not to the fixture's `review`. Tests type or click, then check two sides:
// what the widgets and draft show, and what stored() and revision() say was written. `sheet` is
// null until present() has run, so field() and type() must come after it. The default locale is
// fixed to US English because the percentage fields are compared as text.
class OCRWorkspaceTest : public OcrReviewFixture {
protected:
    RecordingAnnouncer announcer;
    std::unique_ptr<QDialog> dialog;
    OCRWorkspace* sheet = nullptr;
    QLocale kept;

    void SetUp() override {
        // QLocale() copies the current default, so it has to be taken before the next line
        // replaces it. The default is shared by the whole process, and TearDown puts it back for
        // later tests.
        kept = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        OcrReviewFixture::SetUp();
    }
    void TearDown() override { QLocale::setDefault(kept); }

    // The sheet in a dialog of its own, as the window presents it; closing it rejects the dialog.
    void present() {
        // A second call destroys the earlier dialog together with its sheet, so pointers to the
        // old widgets must not be kept across it.
        dialog = std::make_unique<QDialog>();
        QDialog* raw = dialog.get();
        sheet = new OCRWorkspace(model, announcer, [this, raw] {
            ++dismissed;
            raw->reject();
        });
        auto* layout = new QVBoxLayout(raw);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes the dialog the sheet's parent and owner; `sheet` only borrows it.
        layout->addWidget(sheet);
        raw->resize(1050, 700);
        raw->show();
        QApplication::setActiveWindow(raw);
        // Keyboard focus and shortcuts work only in an active window, so typing must wait for
        // this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(raw));
    }
    QLineEdit* field(OCRWorkspace::Coordinate which) const { return sheet->positionField(which); }
    // The group is expanded first because a hidden field cannot take focus. Selecting everything
    // makes the keys replace the old number. Keys alone do not emit editingFinished, so the field
    // is not reformatted until a test emits it.
    void type(QLineEdit* into, const QString& text) {
        sheet->positionGroup()->setExpanded(true);
        into->setFocus();
        into->selectAll();
        QTest::keyClicks(into, text);
    }
};

TEST_F(OCRWorkspaceTest, OpensOnTheFirstLineWithEveryControlReachable) {
    present();
    // The document tools title the window that holds it so.
    EXPECT_EQ(sheet->windowTitle(), "Review recognized text");
    EXPECT_EQ(sheet->summary()->text(),
              "0 of 3 lines confirmed \u00B7 compare every word and position with the scan");
    ASSERT_EQ(sheet->lineList()->count(), 3);
    EXPECT_EQ(sheet->lineList()->currentRow(), 0);
    // Row 2 is the single line of page 3; its confidence of 0.9 reads as 90%.
    EXPECT_EQ(sheet->lineList()->item(2)->data(Qt::AccessibleTextRole).toString(),
              "Last page, Page 3 \u00B7 90% recognition confidence, not confirmed");
    EXPECT_EQ(sheet->textEditor()->toPlainText(), "Scanned line one");
    // The fixture's line has left 0.1 and height 0.05, shown as 10.0 and 5.0.
    EXPECT_EQ(field(OCRWorkspace::Coordinate::left)->text(), "10.0");
    EXPECT_EQ(field(OCRWorkspace::Coordinate::height)->text(), "5.0");
    EXPECT_EQ(field(OCRWorkspace::Coordinate::left)->accessibleName(), "Left percentage");
    EXPECT_FALSE(sheet->errorLine()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    // The position fields join the tab order only while their group is open.
    sheet->positionGroup()->setExpanded(true);
    expectTabReachesNamedControls(*sheet);
    // A flat button shows no boundary at rest, in the dark appearance none at all.
    EXPECT_FALSE(sheet->unreviewedButton()->isFlat());

    // Handing control to the agent must disable both write buttons on a sheet that is already
    // open.
    model.setAgentControlEnabled(true);
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    EXPECT_FALSE(sheet->unreviewedButton()->isEnabled());
}

TEST_F(OCRWorkspaceTest, AnEmptyTranscriptShowsOnlyTheDisabledCopy) {
    openTranscript({ocrPage(1, {})});
    present();
    EXPECT_TRUE(sheet->summary()->text().startsWith("0 of 0 lines confirmed"));
    EXPECT_EQ(sheet->lineList()->count(), 0);
    EXPECT_FALSE(sheet->textEditor()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->confirmButton()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->createButton()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->createButton()->isEnabled());
}

TEST_F(OCRWorkspaceTest, TwelvePointFiveInLeftIsStoredAsAnEighth) {
    present();
    QLineEdit* left = field(OCRWorkspace::Coordinate::left);
    // 12.5 / 100 is 0.125, which a double holds exactly.
    type(left, "12.5");
    EXPECT_DOUBLE_EQ(sheet->model().draft()->x, 0.125) << "the draft follows the typing";
    EXPECT_FALSE(sheet->model().draft()->reviewed);
    sheet->confirmButton()->click();
    EXPECT_DOUBLE_EQ(stored(2, 0).x, 0.125);
    EXPECT_TRUE(stored(2, 0).reviewed);
    // Emitted by hand in place of Return or a loss of focus, the moment at which the field
    // rewrites its text from the draft.
    emit left->editingFinished();
    EXPECT_EQ(left->text(), "12.5");
    EXPECT_TRUE(sheet->findChild<QWidget*>("ocr.confirmed")->isVisibleTo(sheet));

    // The field is rounded to 12.3 but the draft keeps 0.12345. If the rounded text were read
    // back, the draft would become 0.123.
    type(left, "12.345");
    emit left->editingFinished();
    EXPECT_EQ(left->text(), "12.3") << "one fractional digit shown";
    EXPECT_DOUBLE_EQ(sheet->model().draft()->x, 0.12345) << "the typed value is kept whole";
    type(left, "twelve");
    EXPECT_DOUBLE_EQ(sheet->model().draft()->x, 0.12345) << "no number, no change";
}

// Page 1 is turned a quarter; page 2's crop box lies away from the origin. The outline follows
// the box as it is typed, before anything is written.
TEST_F(OCRWorkspaceTest, TheOutlineLiesWhereTheLinesTextWillOnATurnedAndAnOffsetPage) {
    LocalProject project = currentProject();
    // A PDF with known page boxes and rotations replaces the original, so the outline is tested on
    // real page geometry.
    project.original = SharedBytes(PdfFixture::pageGeometry());
    project.transcript = LocalTranscript::make(
        "abc", {ocrPage(1, {ocrLine("Rotated page")}), ocrPage(2, {ocrLine("Offset page")})});
    openStored(project);
    present();
    OCRPage& page = *sheet->page();
    // The outline stays empty until the page is ready, so the event loop runs for up to ten
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.outline().has_value(); }, 10'000));
    // Expected boxes come from the function of the page renderer itself, which ties the outline to
    // the renderer's placement. Normalizing puts the corners in order, because a turned page can
    // swap them.
    const auto expected = [](const OCRLine& line, PageRect crop, std::int64_t rotation) {
        const PageRect box = OCRPageRenderer::sourceRectangle(line, crop, rotation);
        return QRectF(QPointF(box.x0, box.y0), QPointF(box.x1, box.y1)).normalized();
    };
    EXPECT_EQ(page.outline(), expected(*sheet->model().draft(), {0, 0, 595, 842}, 90));
    // 20 becomes a width of 0.2 in the draft, and the outline must move with it while the stored
    // width is still 0.5.
    type(field(OCRWorkspace::Coordinate::width), "20");
    EXPECT_EQ(page.outline(), expected(*sheet->model().draft(), {0, 0, 595, 842}, 90));
    EXPECT_EQ(stored(1, 0).width, 0.5) << "nothing written yet";

    sheet->lineList()->setCurrentRow(1);
    // Page indexes count from 0, so 1 is page 2.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page.canvas().currentPageIndex() == std::optional<int>(1); }, 10'000));
    EXPECT_EQ(page.outline(), expected(stored(2, 0), {120, 120, 675, 922}, 0));
    EXPECT_EQ(stored(1, 0).width, 0.2) << "leaving the line wrote it";
}

TEST_F(OCRWorkspaceTest, AnInvalidLineKeepsTheSelectionAndSaysWhy) {
    present();
    // Spaces alone count as no text, so this draft cannot be written when the row changes.
    sheet->textEditor()->setPlainText("   ");
    sheet->lineList()->setCurrentRow(2);
    // Lets anything queued by the row change run before the row is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->lineList()->currentRow(), 0);
    EXPECT_TRUE(sheet->errorLine()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->errorLine()->text(), OcrReviewModel::invalidLine);
    EXPECT_TRUE(announcer.said.contains(OcrReviewModel::invalidLine));
    EXPECT_EQ(sheet->textEditor()->toPlainText(), "   ");
}

// Escape is Done: it writes the typed line and closes. The window's own close writes nothing.
TEST_F(OCRWorkspaceTest, EscapeSavesAndClosingTheWindowDoesNot) {
    present();
    sheet->textEditor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(sheet->textEditor(), " again");
    // The key goes to the focused editor, which must not swallow it.
    QTest::keyClick(sheet->textEditor(), Qt::Key_Escape);
    // A shortcut presses its button visibly, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dismissed == 1; }, 2'000));
    EXPECT_EQ(stored(2, 0).text, "Scanned line one again");
    EXPECT_FALSE(stored(2, 0).reviewed);

    present();
    // Taken after the second sheet opens, so an equal revision later proves that neither typing
    // nor closing wrote.
    const std::uint64_t before = revision();
    sheet->textEditor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(sheet->textEditor(), " lost");
    // Closing the dialog directly bypasses the sheet's callback, so the count stays at 1 from the
    // first half.
    dialog->close();
    EXPECT_EQ(dismissed, 1) << "the sheet's own closing was not asked for";
    EXPECT_EQ(revision(), before);
    EXPECT_EQ(stored(2, 0).text, "Scanned line one again");
}

// The main window presents the sheet while the model asks for it, and Done clears the request.
TEST_F(OCRWorkspaceTest, TheWindowPresentsItFromTheModelsFlag) {
    // Declared in this order so that the view is destroyed before the controller and the model's
    // helpers it refers to.
    AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    agents.setEditor(&model);
    ContentView view(model, agents);
    view.setGeometry(100, 50, 1000, 700);
    view.show();
    model.setShowOCR(true);
    // Read without running the event loop: setting the flag must present the sheet at once.
    QDialog* presented = view.sheets().current();
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(presented->objectName(), "sheet.ocr-review");
    auto* shown = presented->findChild<OCRWorkspace*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->lineList()->count(), 3);
    shown->doneButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.showOCR());
}

} // namespace
} // namespace pelorin::test
