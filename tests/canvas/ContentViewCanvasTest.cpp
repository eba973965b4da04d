#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AgentDoubles.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <QTest>

namespace pelorin::test {
namespace {

// The main window's canvas, fed by the open document model.
class ContentViewCanvasTest : public ModelFixture {
protected:
    test::AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    ContentView view{model, agents};

    ContentViewCanvasTest() {
        agents.setEditor(&model);
        view.resize(1000, 700);
        view.show();
    }

    PDFCanvas& canvas() const { return *view.findChild<PDFCanvas*>(QStringLiteral("canvas")); }
    const PDFCanvasState& state() { return view.canvasState(); }
    // Delivers the model's changes, then the canvas's: its document opens off the GUI thread.
    void showCanvas() {
        deliver();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !canvas().loading(); }, 10'000));
        deliver();
    }

    // A project whose original has four pages and whose checked output has two.
    static LocalProject project() {
        const Bytes original = PdfFixture::untaggedText(4);
        PDFInspection inspection = *currentProject().inspection;
        inspection.sha256 = sha256(original);
        LocalProject made = LocalProject::make("report.pdf", SharedBytes(original), inspection);
        const Bytes output = PdfFixture::untaggedText(2);
        made.candidate = SharedBytes(output);
        made.evidence = evidenceFor(made, std::string(textView(output)));
        return made;
    }
};

TEST_F(ContentViewCanvasTest, ShowsTheOpenDocumentAndFollowsTheModel) {
    EXPECT_EQ(view.canvasState().view(), &canvas());
    EXPECT_EQ(canvas().accessibleName(), "Original PDF");
    openStored(project());
    showCanvas();
    EXPECT_EQ(state().pageCount(), 4);
    EXPECT_EQ(state().currentPage(), 1);

    model.setSelectedPage(4);
    showCanvas();
    EXPECT_EQ(state().currentPage(), 4);

    // The checked output is shorter: its last page is shown.
    model.setShowCandidate(true);
    showCanvas();
    EXPECT_EQ(canvas().accessibleName(), "Checked PDF output");
    EXPECT_EQ(state().pageCount(), 2);
    EXPECT_EQ(state().currentPage(), 2);

    model.setShowCandidate(false);
    showCanvas();
    EXPECT_EQ(state().pageCount(), 4);
    EXPECT_EQ(state().currentPage(), 2) << "the page the user was on, not the old request";
}

TEST_F(ContentViewCanvasTest, TheCanvasOverlayFollowsTheModelsReadingOrder) {
    EXPECT_FALSE(canvas().overlayHost().context()) << "no project, no overlay";
    openStored(project());
    showCanvas();
    ASSERT_TRUE(canvas().overlayHost().context());
    EXPECT_EQ(canvas().overlayHost().context()->modelKey, model.readingOverlayKey());
    EXPECT_FALSE(canvas().overlayHost().context()->showAll);

    model.setShowReadingOrder(true);
    showCanvas();
    EXPECT_TRUE(canvas().overlayHost().context()->showAll);
    model.setShowCandidate(true);
    showCanvas();
    EXPECT_TRUE(canvas().overlayHost().context()->modelKey.ends_with(" true"));
}

TEST_F(ContentViewCanvasTest, APdfShownWhileItOpensKeepsThePersonsPageWhenItsProjectArrives) {
    const Bytes pdf = PdfFixture::untaggedText(4);
    TemporaryFolder folder;
    folder.write("report.pdf", std::string(textView(pdf)));
    // The first element, which a freshly shown project selects, lies on page 3.
    PDFNode first = node("1", "P");
    first.page = 3;
    engine.inspection = *currentProject({first}).inspection;
    engine.inspection.sha256 = sha256(pdf);

    model.startOpen(QUrl::fromLocalFile(QString::fromStdString((folder / "report.pdf").string())));
    step(); // read and hashed
    showCanvas();
    ASSERT_EQ(state().pageCount(), 4);
    EXPECT_EQ(state().currentPage(), 1);
    canvas().goToNextPage();
    showCanvas();
    ASSERT_EQ(state().currentPage(), 2);

    settle(); // inspected, saved and shown
    ASSERT_TRUE(model.project());
    ASSERT_EQ(model.selectedNode(), "1");
    showCanvas();
    EXPECT_EQ(state().currentPage(), 2) << "the shown document is kept, on the person's page";
    EXPECT_TRUE(canvas().overlayHost().context()) << "the project's overlay reaches the canvas";

    // A selection the person makes afterwards is followed as always.
    model.setSelectedPage(4);
    showCanvas();
    EXPECT_EQ(state().currentPage(), 4);
}

} // namespace
} // namespace pelorin::test
