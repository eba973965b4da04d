// The reading-order overlay on a shown canvas: clicks, drawing and what assistive technology
// meets of its regions.

#include "Pelorin/ui/widgets/canvas/CanvasAccessible.h"
#include "Pelorin/ui/widgets/canvas/ReadingRegionAccessible.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/model_document/OverlayFixture.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"

#include <QAccessibleInterface>
#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// One A4 page with a line of text at its foot, far from the overlay's regions.
Bytes footnotePage() {
    FixtureDocument pdf;
    pdf.addPage({"BT /F1 12 Tf 72 60 Td (Footnote) Tj ET"}, pdf.resources());
    return pdf.bytes();
}

class ReadingOverlayCanvasTest : public CanvasFixture {
protected:
    std::vector<std::pair<std::string, std::int64_t>> picks;

    void showWith(ContextOptions options) {
        CanvasContent content;
        content.data = SharedBytes(footnotePage());
        content.identity = "footnote";
        content.overlay = std::make_shared<const ReadingOverlayContext>(
            overlayContext(options, [this](const std::string& tag, std::int64_t page) {
                picks.emplace_back(tag, page);
            }));
        show(content);
        ASSERT_TRUE(QTest::qWaitFor([&] { return canvas.shownText() != nullptr; }, 10'000));
        QCoreApplication::sendPostedEvents();
        ASSERT_FALSE(canvas.readingOverlay().regions().empty());
    }
    QPoint onView(double x, double y) const {
        return canvas.pageTransform()->pageToView(QPointF(x, y)).toPoint();
    }
    QAccessibleInterface* accessible() { return QAccessible::queryAccessibleInterface(&canvas); }
    // The region elements among the canvas's accessible children.
    std::vector<QAccessibleInterface*> regionElements() {
        std::vector<QAccessibleInterface*> found;
        QAccessibleInterface* document = accessible();
        for (int i = 0; i < document->childCount(); ++i) {
            QAccessibleInterface* child = document->child(i);
            if (child && child->role() != QAccessible::Link)
                found.push_back(child);
        }
        return found;
    }
};

TEST_F(ReadingOverlayCanvasTest, AClickOnARegionPicksItsTagButCtrlAndOtherPlacesReachThePage) {
    showWith({});
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, onView(150, 710));
    EXPECT_EQ(picks, (std::vector<std::pair<std::string, std::int64_t>>{{"h", 1}}));
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, Qt::ControlModifier, onView(150, 710));
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, onView(400, 400));
    EXPECT_EQ(picks.size(), 1u) << "with Ctrl or outside every region, nothing is picked";
}

TEST_F(ReadingOverlayCanvasTest, ACtrlDragSelectsTextThatCopyPutsOnTheClipboard) {
    showWith({});
    // "Footnote" at (72, 60), 12 pt: "F" starts at 72, the "n" ends about 38 points later.
    const QPoint start = onView(74, 63);
    const QPoint end = onView(72 + 12 * (0.611 + 0.556 * 2 + 0.278 + 0.556 * 0.5), 63);
    QTest::mousePress(canvas.viewport(), Qt::LeftButton, Qt::ControlModifier, start);
    QMouseEvent drag(QEvent::MouseMove, end, canvas.viewport()->mapToGlobal(end), Qt::NoButton,
                     Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(canvas.viewport(), &drag);
    QTest::mouseRelease(canvas.viewport(), Qt::LeftButton, Qt::ControlModifier, end);
    EXPECT_EQ(canvas.selectedText(), "Footn");
    EXPECT_TRUE(picks.empty());

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&canvas, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Footn");

    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, onView(400, 400));
    EXPECT_EQ(canvas.selectedText(), "") << "a plain click clears the selection";
}

TEST_F(ReadingOverlayCanvasTest, TheSelectionIsDrawnOnThePageAndNothingElse) {
    showWith({"h"});
    const QImage shot = canvas.viewport()->grab().toImage();
    const QColor inside = shot.pixelColor(onView(200, 710));
    const QColor outside = shot.pixelColor(onView(400, 400));
    EXPECT_EQ(outside, QColor(Qt::white));
    EXPECT_GT(inside.blue(), inside.green() + 20) << "tinted with the region fill";
    EXPECT_LT(inside.red(), 250);
    // A region that is neither selected nor hovered is not drawn while the display is off.
    EXPECT_EQ(shot.pixelColor(onView(200, 320)), QColor(Qt::white));
}

TEST_F(ReadingOverlayCanvasTest, RegionsAreLabelledButtonsThatSelectTheirTag) {
    showWith({"p"});
    const std::vector<QAccessibleInterface*> regions = regionElements();
    ASSERT_EQ(regions.size(), 4u);
    EXPECT_EQ(regions[0]->text(QAccessible::Name), "Reading position 1, H2: Garden report");
    EXPECT_EQ(regions[1]->text(QAccessible::Name), "Reading position 2, P, selected: First part");
    EXPECT_EQ(regions[0]->role(), QAccessible::Button);
    EXPECT_EQ(regions[0]->parent(), accessible());
    EXPECT_TRUE(canvas.onScreen({100, 700, 300, 720}).contains(regions[0]->rect().center()));
    QAccessibleActionInterface* action = regions[3]->actionInterface();
    ASSERT_TRUE(action);
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picks, (std::vector<std::pair<std::string, std::int64_t>>{{"sp", 1}}));
}

TEST_F(ReadingOverlayCanvasTest, UnlinkedRegionsAreStaticTextWithoutAPress) {
    showWith({std::nullopt, true, false});
    const std::vector<QAccessibleInterface*> regions = regionElements();
    ASSERT_EQ(regions.size(), 5u) << "untagged content too while every region is shown";
    for (QAccessibleInterface* region : regions) {
        EXPECT_EQ(region->role(), QAccessible::StaticText);
        EXPECT_TRUE(region->actionInterface()->actionNames().isEmpty());
    }
    EXPECT_EQ(regions[4]->text(QAccessible::Name), "Untagged text: Footer");
}

// The links page tagged as a contents page is: the page's background drawn inside a NonStruct,
// then for each entry a Lbl holding its bullet and a Link holding its annotation with a NonStruct
// holding the text under it, whose box reaches a little past the link's.
std::shared_ptr<const ReadingOverlayModel> contentsPageModel() {
    PDFInspection inspection = PDFInspection::emptyState();
    const auto tag = [&](std::string id, std::string role, std::vector<std::string> children) {
        PDFNode node;
        node.id = std::move(id);
        node.role = node.effectiveRole = std::move(role);
        node.children = std::move(children);
        inspection.nodes.push_back(std::move(node));
    };
    const auto mark = [](std::string kind, std::string text, std::vector<double> bounds) {
        PDFMark made;
        made.page = 1;
        made.kind = std::move(kind);
        made.text = std::move(text);
        made.bounds = std::move(bounds);
        return made;
    };
    tag("doc", "Document", {"back", "bullet1", "link1", "bullet2", "link2"});
    tag("back", "NonStruct", {});
    tag("bullet1", "Lbl", {});
    tag("link1", "Link", {"text1"});
    tag("text1", "NonStruct", {});
    tag("bullet2", "Lbl", {});
    tag("link2", "Link", {"text2"});
    tag("text2", "NonStruct", {});
    for (PDFNode& node : inspection.nodes)
        for (const std::string& child : node.children)
            for (PDFNode& held : inspection.nodes)
                if (held.id == child)
                    held.parent = node.id;
    inspection.nodeMarks = std::map<std::string, std::vector<PDFMark>>{
        {"back", {mark("graphic", "", {0, 0, 595, 842})}},
        {"bullet1", {mark("graphic", "", {60, 782, 66, 788})}},
        {"link1", {mark("link", "", {70, 776, 270, 794})}},
        {"text1", {mark("text", "Visit the garden club online", {72, 775.5, 268, 794.5})}},
        {"bullet2", {mark("graphic", "", {60, 752, 66, 758})}},
        {"link2", {mark("link", "", {70, 746, 230, 764})}},
        {"text2", {mark("text", "Go to the second page", {72, 745.5, 228, 764.5})}},
    };
    return std::make_shared<const ReadingOverlayModel>(inspection, PDFEdits{});
}

// Each link of a contents page is met once, where it is read, by its text; a position without
// text says what it shows.
TEST_F(ReadingOverlayCanvasTest, EachLinkIsMetOnceInItsPlaceAndNoPositionIsEmpty) {
    CanvasContent content;
    content.data = SharedBytes(PdfFixture::links());
    content.identity = "contents";
    auto context = std::make_shared<ReadingOverlayContext>();
    context->model = contentsPageModel();
    context->modelKey = "contents";
    context->linked = true;
    content.overlay = context;
    show(content);
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas.shownText() != nullptr; }, 10'000));
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(canvas.readingOverlay().regions().empty());

    QAccessibleInterface* document = accessible();
    QStringList heard;
    for (int i = 0; i < document->childCount(); ++i) {
        QAccessibleInterface* child = document->child(i);
        heard << (child->role() == QAccessible::Link ? "link " : "") +
                     child->text(QAccessible::Name);
    }
    EXPECT_EQ(heard,
              (QStringList{"Reading position 1, NonStruct, graphic",
                           "Reading position 2, Lbl, graphic", "link Visit the garden club online",
                           "Reading position 5, Lbl, graphic", "link Go to the second page"}));
}

TEST_F(ReadingOverlayCanvasTest, RebuildsDeleteTheOldElementsWhileAClientKeepsAsking) {
    showWith({});
    QAccessibleInterface* document = accessible();
    ASSERT_GT(document->childCount(), 0);
    const QAccessible::Id first = QAccessible::uniqueId(document->child(0));
    for (int rebuild = 0; rebuild < 200; ++rebuild) {
        canvas.readingOverlay().refresh();
        for (int i = 0; i < document->childCount(); ++i) {
            QAccessibleInterface* child = document->child(i);
            ASSERT_TRUE(child);
            EXPECT_FALSE(child->text(QAccessible::Name).isEmpty());
            static_cast<void>(child->rect());
            static_cast<void>(child->state());
        }
    }
    EXPECT_EQ(QAccessible::accessibleInterface(first), nullptr)
        << "an element of an earlier rebuild is gone, not left dangling";
    EXPECT_TRUE(picks.empty());
}

TEST_F(ReadingOverlayCanvasTest, AnElementOutlivingItsCanvasIsInvalidAndPressesNothing) {
    PDFCanvasState otherState;
    auto* other = new PDFCanvas(otherState);
    ReadingRegionAccessible element(*other, other->readingOverlay().elementsGeneration(), 0);
    delete other;
    EXPECT_FALSE(element.isValid());
    EXPECT_EQ(element.text(QAccessible::Name), "");
    EXPECT_EQ(element.rect(), QRect());
    EXPECT_EQ(element.parent(), nullptr);
    element.doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(picks.empty());
}

} // namespace
} // namespace pelorin::test
