// The reading-order strip in a window: what it shows, how its commands step the selection, and
// how it reaches assistive technology and the keyboard.

#include "Pelorin/ui/panels/ReadingOrderStrip.h"

#include "Pelorin/model/panels/ReadingOrderStripState.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace pelorin::test {
namespace {

// A document root over three paragraphs with page content.
LocalProject threeParagraphs() {
    // The root gets no marks below, so it is a tag without page content and stays out of the count
    // of three.
    PDFNode root = node("doc", "Document");
    root.children = {"a", "b", "c"};
    LocalProject project =
        currentProject({root, node("a", "P", "doc"), node("b", "P", "doc"), node("c", "P", "doc")});
    PDFInspection inspection = *project.inspection;
    std::map<std::string, std::vector<PDFMark>> marks;
    // One mark on page 1 for each paragraph is what makes it a tag with page content. The order a,
    // b, c comes from the root's children.
    for (const char* id : {"a", "b", "c"})
        marks[id] = {PDFMark{1, "text", std::string("Text ") + id, {}, {}}};
    inspection.nodeMarks = std::move(marks);
    project.inspection = std::move(inspection);
    return project;
}

// The strip holds on to both the model and the canvas state, so the canvas is declared first and
// outlives it. Tests change either one and read the strip.
class ReadingOrderStripTest : public ModelFixture {
protected:
    PDFCanvasState canvas;
    ReadingOrderStrip strip{model, canvas};

    ReadingOrderStripTest() {
        strip.resize(760, ReadingOrderStrip::height);
        strip.show();
    }

    // Passing nullopt clears the selection.
    void select(std::optional<std::string> id) {
        model.setSelectedNode(std::move(id));
        deliver();
    }
    QString position() const { return strip.position()->text(); }
};

TEST_F(ReadingOrderStripTest, StepsTheSelectionThroughTheReadingOrderWithoutWrapping) {
    openStored(threeParagraphs());
    // With nothing selected there is no position to report, so the strip gives the total and
    // leaves both directions open.
    select(std::nullopt);
    EXPECT_EQ(position(), "3 tags with page content");
    EXPECT_TRUE(strip.previousButton()->isEnabled());
    EXPECT_TRUE(strip.nextButton()->isEnabled());

    strip.nextButton()->click();
    deliver();
    EXPECT_EQ(model.selectedNode(), "a");
    EXPECT_EQ(position(), "Tag 1 of 3 selected");
    // The first tag has nothing before it. Going back does not wrap round to c.
    EXPECT_FALSE(strip.previousButton()->isEnabled());

    // Two clicks with no deliver() between them must still move two tags, from a through b to c.
    // The second click therefore has to start from the model's selection as the first one left it.
    strip.nextButton()->click();
    strip.nextButton()->click();
    deliver();
    EXPECT_EQ(model.selectedNode(), "c");
    EXPECT_EQ(position(), "Tag 3 of 3 selected");
    EXPECT_FALSE(strip.nextButton()->isEnabled());

    strip.previousButton()->click();
    deliver();
    EXPECT_EQ(model.selectedNode(), "b");

    // From the root, which has no reading position, forwards is the first tag.
    select("doc");
    EXPECT_EQ(position(), "3 tags with page content");
    strip.nextButton()->click();
    deliver();
    EXPECT_EQ(model.selectedNode(), "a");
}

TEST_F(ReadingOrderStripTest, WithoutADocumentNothingSteps) {
    // No project has been opened, so the count is zero and neither button has a target.
    deliver();
    EXPECT_EQ(position(), "0 tags with page content");
    EXPECT_FALSE(strip.previousButton()->isEnabled());
    EXPECT_FALSE(strip.nextButton()->isEnabled());
}

TEST_F(ReadingOrderStripTest, ACheckedOutputWithOtherTagsTurnsSteppingOff) {
    LocalProject project = threeParagraphs();
    // The checked output's inspection lists no tags, so its tags are not the sidebar's.
    validate(project);
    openStored(project);
    // Tag b has a neighbour on both sides, so its position alone would leave both buttons enabled.
    // What turns them off below is the switch to the checked output.
    select("b");
    EXPECT_TRUE(strip.nextButton()->isEnabled());

    model.setShowCandidate(true);
    deliver();
    EXPECT_FALSE(strip.previousButton()->isEnabled());
    EXPECT_FALSE(strip.nextButton()->isEnabled());
    EXPECT_TRUE(strip.legend()->text().contains(ReadingOrderStripState::notLinked));
}

TEST_F(ReadingOrderStripTest, TheLegendFollowsTheOverlaysSummary) {
    openStored(threeParagraphs());
    deliver();
    // No summary has been set on the canvas yet, so the counts start at zero.
    EXPECT_TRUE(strip.legend()->text().startsWith("This page: 0 tags numbered, 0 untagged"));
    // The three numbers are the numbered tags, the untagged items and the items without a verified
    // position, in that order. The last is 1 to cover the singular wording, "1 item has".
    canvas.setOverlaySummary({3, 2, 1});
    deliver();
    const QString legend = strip.legend()->text();
    EXPECT_EQ(legend, "This page: 3 tags numbered, 2 untagged items marked \"Untagged\" with "
                      "diagonal lines. 1 item has no verified position and is not drawn. "
                      "Click a tag to select it. Ctrl-drag selects text.");
    // The tooltip must carry the whole legend, not a shortened form.
    EXPECT_EQ(strip.legend()->toolTip(), legend);
}

TEST_F(ReadingOrderStripTest, IsOneNamedContainerWhoseCommandsTabReaches) {
    openStored(threeParagraphs());
    deliver();
    EXPECT_EQ(strip.geometry().height(), ReadingOrderStrip::height);
    QAccessibleInterface* container = QAccessible::queryAccessibleInterface(&strip);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->text(QAccessible::Name), "Reading order overlay");
    QStringList named;
    // Looks at direct children only, so the buttons must sit right under the strip in the
    // accessible tree. Further children are allowed, since the names are checked with contains().
    for (int i = 0; i < container->childCount(); ++i)
        named << container->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(named.contains("Previous tag")) << named.join(", ").toStdString();
    EXPECT_TRUE(named.contains("Next tag")) << named.join(", ").toStdString();

    // Keyboard focus exists only in the active window. Without this wait, focusWidget() could be
    // null and the Tab check would fail for the wrong reason.
    QApplication::setActiveWindow(&strip);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&strip));
    strip.previousButton()->setFocus();
    QTest::keyClick(strip.previousButton(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), strip.nextButton());
}

} // namespace
} // namespace pelorin::test
