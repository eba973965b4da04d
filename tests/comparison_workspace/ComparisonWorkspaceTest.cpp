// The comparison sheet over small real PDFs: the two canvases, the picker and the changed-page
// menu on one page, the difference picture, the sheet before any validation, and how the main
// window presents it.

#include "Pelorin/ui/review/ComparisonWorkspace.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/review/ComparisonWorkspaceModel.h"
#include "Pelorin/ui/review/ComparisonPreviewImage.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/SheetPresenter.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "core/pdf/AppearancePageSource.h"
#include "tests/comparison_workspace/ComparisonProjects.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/support/AgentDoubles.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TabWalk.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace pelorin::test {
namespace {

using Model = ComparisonWorkspaceModel;

// Copies the text into a string of its own, because callers pass a temporary Bytes that is gone
// after the call.
std::string pdfText(const Bytes& bytes) {
    return std::string(textView(bytes));
}

// Ten pages, of which the validation recorded pages 3 and 7 as changed.
LocalProject tenPagesCompared() {
    const std::string pdf = pdfText(PdfFixture::untaggedText(10));
    std::vector<PageAppearanceChange> pages;
    // Pages count from 1 here. Pages 3 and 7 record 80 changed pixels of 4,000, and 80 / 4,000 is
    // the 2.000% that the page line must show for page 7.
    for (std::int64_t page = 1; page <= 10; ++page)
        pages.push_back({page, page == 3 || page == 7 ? 80 : 0, 4'000, false});
    // The original and the output are the same bytes, so the two changed pages come from the
    // record alone and not from any difference between the files.
    return comparedProject(10, pdf, pdf, recorded("changed", pages));
}

// Builds the sheet on the base fixture's executor, where a queued picture waits until the test
// calls step(). A test can therefore look at the sheet while a render is still pending, and can
// prove that nothing was queued by checking pending(). The canvases load on their own time
// instead, so tests wait for them with qWaitFor.
class ComparisonWorkspaceTest : public ModelFixture {
protected:
    std::unique_ptr<ComparisonWorkspace> sheet;
    int closed = 0;

    void build(const LocalProject& project) {
        // The sheet owns its model. Being a member of the derived fixture, the sheet is destroyed
        // before the executor in the base.
        sheet = std::make_unique<ComparisonWorkspace>(
            std::make_unique<Model>(project, std::make_shared<AppearancePageSource>(), executor),
            [this] { ++closed; });
        sheet->resize(1120, 780);
        sheet->show();
    }
    // Serves as the wait condition after build(): the canvas has stopped loading and holds the
    // expected number of pages.
    static bool shows(const PDFCanvas& canvas, int pages) {
        return !canvas.loading() && canvas.pageCount() == pages;
    }
    QToolButton* button(const char* name) const {
        return sheet->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    // Looks a button up by its visible text and returns null if no button has it, so renaming a
    // segment in the sheet means changing the titles used in these tests.
    QToolButton* segment(const QString& title) const {
        for (QToolButton* found : sheet->findChildren<QToolButton*>())
            if (found->text() == title)
                return found;
        return nullptr;
    }
    // Both canvases and the picker show `page`.
    void expectBothOn(int page) {
        // Canvas indexes count from 0 and pages from 1, so page 4 is index 3. The wait lets the
        // second canvas catch up with the one that was turned.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return sheet->originalCanvas()->currentPageIndex() == page - 1 &&
                   sheet->outputCanvas()->currentPageIndex() == page - 1;
        })) << "both canvases on page "
            << page;
        // These are read once, without a further wait: the model, the picker and the accessible
        // names must already agree by the time both canvases have turned.
        EXPECT_EQ(sheet->model().page(), page);
        EXPECT_EQ(sheet->pagePicker()->currentText(), QString("Page %1").arg(page));
        EXPECT_EQ(sheet->originalCanvas()->accessibleName(), QString("Original page %1").arg(page));
        EXPECT_EQ(sheet->outputCanvas()->accessibleName(),
                  QString("Checked output page %1").arg(page));
    }
};

// Each step turns the page through a different control and then checks that all the others
// followed: canvas to 4, Next to 5, Up key to 4, menu to 7, End key to 10.
TEST_F(ComparisonWorkspaceTest, TheCanvasesThePickerAndTheMenuTurnTogether) {
    build(tenPagesCompared());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shows(*sheet->originalCanvas(), 10) && shows(*sheet->outputCanvas(), 10); }));
    // The sheet opens on page 1, which has no page before it.
    EXPECT_FALSE(button("comparison.previous")->isEnabled());

    // The argument is an index from 0, so 3 means page 4.
    sheet->originalCanvas()->goToPage(3);
    expectBothOn(4);

    button("comparison.next")->click();
    expectBothOn(5);

    sheet->pagePicker()->setFocus();
    // Up selects the entry before the current one, which takes the picker from page 5 to page 4.
    QTest::keyClick(sheet->pagePicker(), Qt::Key_Up);
    expectBothOn(4);

    QMenu* menu = sheet->changedPagesMenu()->menu();
    // Only the changed pages are listed, in page order: the first action is page 3 and the second
    // is page 7.
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Page 3");
    menu->actions()[1]->trigger();
    expectBothOn(7);
    EXPECT_EQ(sheet->findChild<QLabel*>("comparison.pageLine")->text(),
              "Page 7: 2.000% of rendered pixels changed");

    sheet->pagePicker()->setFocus();
    QTest::keyClick(sheet->pagePicker(), Qt::Key_End);
    expectBothOn(10);
    EXPECT_FALSE(button("comparison.next")->isEnabled());
    EXPECT_EQ(executor.pending(), 0U) << "side by side renders no difference picture";
}

TEST_F(ComparisonWorkspaceTest, FitPagesScalesBothCanvasesToTheirPage) {
    build(tenPagesCompared());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shows(*sheet->originalCanvas(), 10) && shows(*sheet->outputCanvas(), 10); }));
    // One canvas is made too large and the other too small, and setting a factor by hand turns
    // automatic scaling off. The assertion below confirms that, so the later checks can only pass
    // because of the click.
    sheet->originalCanvas()->setScaleFactor(3);
    sheet->outputCanvas()->setScaleFactor(0.5);
    ASSERT_FALSE(sheet->originalCanvas()->autoScales());
    sheet->findChild<QPushButton*>("comparison.fit")->click();
    EXPECT_TRUE(sheet->originalCanvas()->autoScales());
    EXPECT_TRUE(sheet->outputCanvas()->autoScales());
}

TEST_F(ComparisonWorkspaceTest, HighlightChangesShowsThePageDifferencePicture) {
    build(tenPagesCompared());
    segment("Highlight changes")->click();
    // previewPage() tells the state of the preview and is no page number of the document: 0 while
    // rendering, 1 with a picture, and 2 when an explanation stands in its place.
    EXPECT_EQ(sheet->previewPage(), 0) << "rendering";
    step();
    ASSERT_EQ(sheet->previewPage(), 1);
    const QImage& picture = sheet->previewImage()->image();
    ASSERT_FALSE(picture.isNull());
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(sheet->previewImage());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::Graphic);
    EXPECT_EQ(read->text(QAccessible::Name), "Difference preview. Magenta marks changed pixels; "
                                             "remaining content is shown in gray.");
    // The longer side is what the limit applies to, so portrait and landscape pages are both
    // covered.
    EXPECT_LE(std::max(picture.width(), picture.height()), 1600);
    const QRect drawn = sheet->previewImage()->pictureRect();
    // The drawn rectangle has whole pixels, so its ratio can differ slightly from that of the
    // picture; the tolerance allows for that rounding.
    EXPECT_NEAR(static_cast<double>(drawn.width()) / drawn.height(),
                static_cast<double>(picture.width()) / picture.height(), 0.02)
        << "fitted with its aspect ratio";

    segment("Highlight changes")->click();
    EXPECT_TRUE(segment("Highlight changes")->isChecked()) << "a second click keeps the mode";
    EXPECT_FALSE(segment("Side by side")->isChecked());
    // The picture for this page is already there, so the repeated click must not queue another
    // render.
    EXPECT_EQ(executor.pending(), 0U);

    button("comparison.next")->click();
    EXPECT_EQ(sheet->previewPage(), 0) << "a new page renders anew";
    // The mode is left while the run for page 2 is still waiting in the executor. step() then
    // gives that run its chance to deliver, and its result must be dropped.
    segment("Side by side")->click();
    step();
    EXPECT_EQ(sheet->previewPage(), 0) << "the abandoned run left no picture behind";
    EXPECT_EQ(executor.pending(), 0U);
}

// Scaled up, each picture pixel stays one flat block: a lone changed pixel is not blurred into
// its neighbours.
TEST(ComparisonPreviewImage, ScalesWithoutInterpolation) {
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 0, 255));
    ComparisonPreviewImage preview;
    // The widget has the same 2:1 shape as the picture, so the picture fills it without margins
    // and each picture pixel becomes a block of 120 by 120.
    preview.resize(240, 120);
    preview.setImage(picture);
    ASSERT_EQ(preview.pictureRect(), QRect(0, 0, 240, 120));
    const QImage drawn = preview.grab().toImage();
    // Columns 119 and 120 lie on either side of the border between the two blocks, where smoothing
    // would mix black and magenta first.
    EXPECT_EQ(drawn.pixel(119, 60), qRgb(0, 0, 0));
    EXPECT_EQ(drawn.pixel(120, 60), qRgb(255, 0, 255));
}

TEST_F(ComparisonWorkspaceTest, BeforeAnyValidationTheOutputSideIsEmpty) {
    // Without an output there is neither a second document nor a record, so only the original
    // canvas is waited for.
    build(comparedProject(2, pdfText(PdfFixture::untaggedText(2)), std::nullopt));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(*sheet->originalCanvas(), 2); }));
    EXPECT_EQ(sheet->outputCanvas()->pageCount(), 0);
    EXPECT_EQ(sheet->findChild<QLabel*>("comparison.noComparison")->text(),
              "Validate again to record an appearance comparison for this output.");
    // The accessor returns null here and not an empty menu.
    EXPECT_EQ(sheet->changedPagesMenu(), nullptr);

    segment("Highlight changes")->click();
    // With nothing to compare, no render is queued and the preview goes straight to its
    // explanation.
    EXPECT_EQ(executor.pending(), 0U);
    EXPECT_EQ(sheet->previewPage(), 2);
    EXPECT_EQ(sheet->unavailableDescription()->text(),
              "Use side-by-side view to compare different page sizes.");
}

TEST_F(ComparisonWorkspaceTest, EveryControlIsReachedByTabAndNamed) {
    build(tenPagesCompared());
    // Previous is disabled on page 1 and Tab skips disabled controls. On page 2 of ten both page
    // buttons are enabled and can be reached.
    button("comparison.next")->click();
    // Keyboard focus moves only within an active window, so the walk has to wait for activation.
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    expectTabReachesNamedControls(*sheet);
}

// The main window presents the sheet for the open project, with and without evidence, and Done
// closes it.
TEST_F(ComparisonWorkspaceTest, TheWindowPresentsItAndDoneClosesIt) {
    const std::string pdf = pdfText(PdfFixture::untaggedText(2));
    // Both pages record 0 changed pixels of 9, which fits the verdict "identical".
    const LocalProject validated =
        comparedProject(2, pdf, pdf, recorded("identical", {{1, 0, 9, false}, {2, 0, 9, false}}));
    const LocalProject unvalidated = comparedProject(2, pdf, std::nullopt);
    test::AgentDoubles agentDoubles;
    // Locals are destroyed in reverse order: the view goes first, then the controller, then the
    // doubles that supply its services.
    AgentController agents{agentDoubles.services()};
    agents.setEditor(&model);
    ContentView view(model, agents);
    view.setGeometry(100, 50, 1000, 700);
    view.show();
    // Both projects go through the same window, so the second round also shows that the sheet can
    // be presented again after Done.
    for (const LocalProject* project : {&validated, &unvalidated}) {
        SCOPED_TRACE(project->candidate ? "validated" : "not validated");
        openStored(*project);
        // Setting the flag on the model is all it takes to present the sheet; no control of the
        // window is clicked.
        model.setShowComparison(true);
        QDialog* dialog = view.sheets().current();
        ASSERT_NE(dialog, nullptr);
        auto* shown = dialog->findChild<ComparisonWorkspace*>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->findChild<HeadingLabel*>()->text(), "Compare checked output");
        // The verdict label exists exactly when the project has a candidate.
        EXPECT_EQ(shown->findChild<QLabel*>("comparison.verdict") != nullptr,
                  project->candidate.has_value());
        shown->findChild<SheetHeader*>()->done()->click();
        // Lets the event loop finish closing the dialog before the presenter is asked for its
        // current sheet.
        QCoreApplication::processEvents();
        EXPECT_FALSE(model.showComparison());
        EXPECT_EQ(view.sheets().current(), nullptr);
    }
}

} // namespace
} // namespace pelorin::test
