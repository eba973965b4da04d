#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"

#include "tests/canvas/CanvasFixture.h"
#include "tests/canvas/GatedOpener.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"

#include <QDesktopServices>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

const Uuid project = *Uuid::parse("00000000-0000-0000-0000-0000000000AA");

// A red rectangle at known page points on three pages: upright A4, A4 turned by /Rotate 90, and
// a page whose crop box lies away from the origin.
const QRectF plainMark(100, 600, 80, 50);
const QRectF offsetMark(200, 700, 80, 50);

Bytes markedPages() {
    FixtureDocument document;
    const auto mark = [](const QRectF& rect) {
        return ContentStream().fillRgb(1, 0, 0).fillRectangle(rect.x(), rect.y(), rect.width(),
                                                              rect.height());
    };
    document.addPage(mark(plainMark));
    document.addPage(mark(plainMark)).replaceKey("/Rotate", QPDFObjectHandle::newInteger(90));
    document.addPage(mark(offsetMark), {100, 100, 695, 942})
        .replaceKey("/CropBox",
                    QPDFObjectHandle::newArray(FixtureDocument::Rectangle{120, 120, 675, 922}));
    return document.bytes();
}

CanvasContent showing(const Bytes& bytes, std::string identity = "document") {
    CanvasContent content;
    content.data = SharedBytes(bytes);
    content.identity = std::move(identity);
    content.projectId = project;
    return content;
}

bool isRed(QColor colour) {
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

bool isWhite(QColor colour) {
    return colour.red() > 245 && colour.green() > 245 && colour.blue() > 245;
}

// Records the URLs the desktop is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

// Records what an overlay layer receives and takes every press.
class RecordingLayer : public CanvasOverlay {
public:
    std::vector<QPointF> presses;
    int moves = 0;
    int leaves = 0;

    void paint(QPainter&, const PageTransform&, int) override {}
    bool press(QPointF point, int) override {
        presses.push_back(point);
        return true;
    }
    bool move(QPointF, int) override {
        ++moves;
        return false;
    }
    void leave() override { ++leaves; }
};

class PDFCanvasTest : public CanvasFixture {
protected:
    // Runs the deferred steps: the state's synchronisation and delivered renders.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QColor pixel(QPointF viewPoint) const {
        return canvas.viewport()->grab().toImage().pixelColor(viewPoint.toPoint());
    }
    QPointF inView(QPointF pagePoint) const {
        return canvas.pageTransform()->pageToView(pagePoint);
    }
    // Waits until the page's rendering shows `pagePoint` red.
    bool showsRed(QPointF pagePoint) const {
        return QTest::qWaitFor([&] { return isRed(pixel(inView(pagePoint))); }, 10'000);
    }
};

TEST_F(PDFCanvasTest, FilledRectangleLandsWhereTheTransformPlacesIt) {
    struct Case {
        const char* name;
        int page;
        QRectF mark;
        bool landscape;
    };
    const Case cases[] = {
        {"upright page", 0, plainMark, false},
        {"page turned by /Rotate 90", 1, plainMark, true},
        {"crop box away from the origin", 2, offsetMark, false},
    };
    show(showing(markedPages()));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        canvas.goToPage(row.page);
        const QRectF page = canvas.pageTransform()->pageRect();
        EXPECT_EQ(page.width() > page.height(), row.landscape);
        const QRectF mark = canvas.pageTransform()->pageToView(row.mark);
        ASSERT_TRUE(showsRed(row.mark.center()));
        EXPECT_TRUE(isRed(pixel(mark.topLeft() + QPointF(3, 3))));
        EXPECT_TRUE(isRed(pixel(mark.bottomRight() - QPointF(3, 3))));
        EXPECT_TRUE(isWhite(pixel(mark.topLeft() - QPointF(4, 4))));
        EXPECT_TRUE(isWhite(pixel(mark.bottomRight() + QPointF(4, 4))));
    }
}

TEST_F(PDFCanvasTest, AtHighZoomOnlyThePartInViewIsRenderedWhereTheTransformSays) {
    show(showing(markedPages()));
    canvas.goToPage(2);
    canvas.setScaleFactor(PDFCanvas::largestScale);
    // Scroll the mark's corner into the middle of the view.
    const QPointF corner =
        inView(offsetMark.topLeft()) - QRectF(canvas.viewport()->rect()).center();
    canvas.horizontalScrollBar()->setValue(canvas.horizontalScrollBar()->value() +
                                           static_cast<int>(corner.x()));
    canvas.verticalScrollBar()->setValue(canvas.verticalScrollBar()->value() +
                                         static_cast<int>(corner.y()));
    ASSERT_TRUE(showsRed(offsetMark.topLeft() + QPointF(1, 1)));
    EXPECT_TRUE(isWhite(pixel(inView(offsetMark.topLeft() + QPointF(-1, 1)))));
    EXPECT_TRUE(isWhite(pixel(inView(offsetMark.topLeft() + QPointF(1, -1)))));
}

TEST_F(PDFCanvasTest, TheWindowRunsWhileADocumentOpensAndTheCanvasSaysItIsLoading) {
    GatedOpener gate(false);
    PDFCanvasState slowState;
    PDFCanvas slow(slowState, nullptr, gate.opener());
    slow.resize(700, 900);
    slow.show();
    CanvasContent content = showing(PdfFixture::untaggedText(3));
    slow.setContent(content);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.parses() == 1; }, 10'000));
    EXPECT_TRUE(slow.loading());
    EXPECT_EQ(slow.pageCount(), 0);
    const QImage quick = slow.viewport()->grab().toImage();
    // The notice follows from a timer of the GUI thread while the parse is still held.
    QTest::qWait(PDFCanvas::loadingNoticeDelay + 100);
    ASSERT_TRUE(slow.loading());
    EXPECT_NE(slow.viewport()->grab().toImage(), quick) << "the loading notice is drawn";

    // A page asked for while the document opens is shown once it is open.
    content.page = 3;
    content.selectionId = "n3";
    slow.setContent(content);
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slow.loading(); }, 10'000));
    EXPECT_EQ(slow.pageCount(), 3);
    EXPECT_EQ(slow.currentPageIndex(), 2);
    EXPECT_EQ(gate.parses(), 1);
}

TEST_F(PDFCanvasTest, TakingFocusDrawsARingAroundTheViewOnScreen) {
    show(showing(markedPages()));
    ASSERT_TRUE(showsRed(plainMark.center()));
    canvas.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&canvas));
    const auto onScreen = [&] {
        QTest::qWait(50);
        return canvas.screen()->grabWindow(canvas.winId()).toImage();
    };
    canvas.clearFocus();
    const QImage unfocused = onScreen();
    canvas.setFocus(Qt::TabFocusReason);
    const QImage focused = onScreen();
    ASSERT_EQ(focused.size(), unfocused.size());
    int changed = 0;
    int inside = 0;
    const QRect edges = focused.rect().adjusted(3, 3, -3, -3);
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                ++changed;
                inside += edges.contains(x, y) ? 1 : 0;
            }
        }
    }
    EXPECT_GE(changed, 2 * (focused.width() + focused.height())) << "a ring all round";
    EXPECT_EQ(inside, 0) << "only the ring changes";
    canvas.clearFocus();
    EXPECT_EQ(onScreen(), unfocused);
}

TEST_F(PDFCanvasTest, TheStateFollowsOnALaterTurnAndHearsOnlyOfChanges) {
    QSignalSpy pages(&state, &PDFCanvasState::currentPageChanged);
    QSignalSpy counts(&state, &PDFCanvasState::pageCountChanged);
    QSignalSpy zooms(&state, &PDFCanvasState::zoomPercentChanged);
    settle();
    EXPECT_EQ(state.view(), &canvas);
    const CanvasContent content = showing(PdfFixture::untaggedText(3));
    int countWhenShown = -1;
    QObject::connect(&canvas, &PDFCanvas::documentShown,
                     [&] { countWhenShown = state.pageCount(); });
    show(content);
    EXPECT_EQ(countWhenShown, 0) << "not inside the update that caused it";
    settle();
    EXPECT_EQ(state.pageCount(), 3);
    EXPECT_EQ(counts.count(), 1);
    EXPECT_EQ(pages.count(), 0) << "page 1 was shown already";
    EXPECT_EQ(state.zoomPercent(), static_cast<int>(std::lround(canvas.scaleFactor() * 100)));

    const int zoomChanges = static_cast<int>(zooms.count());
    canvas.setContent(content);
    settle();
    canvas.goToNextPage();
    canvas.goToNextPage();
    settle();
    EXPECT_EQ(state.currentPage(), 3);
    EXPECT_EQ(pages.count(), 1) << "two moves in one turn publish once";
    EXPECT_EQ(counts.count(), 1);
    EXPECT_EQ(zooms.count(), zoomChanges);
}

TEST_F(PDFCanvasTest, UnreadableOrAbsentDataShowsNoDocumentAndKeepsThePage) {
    show(showing(markedPages()));
    canvas.goToPage(1);
    settle();
    ASSERT_EQ(state.currentPage(), 2);
    for (const std::optional<Bytes>& data :
         {std::optional(PdfFixture::notPdf()), std::optional(PdfFixture::truncated()),
          std::optional(PdfFixture::encryptedWithUserPassword()), std::optional<Bytes>()}) {
        CanvasContent content =
            showing(data.value_or(Bytes()), "other " + std::to_string(data ? data->size() : 0));
        if (!data)
            content.data.reset();
        show(content);
        settle();
        EXPECT_EQ(canvas.currentPageIndex(), std::nullopt);
        EXPECT_EQ(state.pageCount(), 0);
        EXPECT_EQ(state.currentPage(), 2);
        canvas.goToNextPage();
        canvas.grab(); // paints without a document
    }
    // The next document of the same project opens at the page the user was on.
    show(showing(markedPages(), "again"));
    settle();
    EXPECT_EQ(canvas.currentPageIndex(), 1);
}

TEST_F(PDFCanvasTest, ClickingALinkNeitherMovesNorOpensAnything) {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    QSignalSpy shown(&canvas, &PDFCanvas::pageImageShown);
    show(showing(PdfFixture::links()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 10'000));
    for (const QPointF link : {QPointF(170, 785), QPointF(150, 755)}) {
        QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, inView(link).toPoint());
        settle();
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(canvas.currentPageIndex(), 0);
    EXPECT_TRUE(recorder.opened.empty());
}

TEST_F(PDFCanvasTest, OverlayIsShownOnlyWithAContextOrMarkers) {
    RecordingLayer layer;
    canvas.overlayHost().setLayer(&layer);
    CanvasContent content = showing(markedPages());
    show(content);
    EXPECT_FALSE(canvas.overlayHost().shown());
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, inView({300, 300}).toPoint());
    EXPECT_TRUE(layer.presses.empty()) << "a hidden overlay takes no events";

    const QRectF marked(300, 200, 100, 80);
    content.markers = {{1, {marked}}};
    canvas.setContent(content);
    ASSERT_TRUE(canvas.overlayHost().shown());
    const QRectF mark = canvas.pageTransform()->pageToView(marked);
    // Ringed 3 points outside, in the overlay's ink on a white ring.
    const QColor ring = pixel({mark.left() - 3, mark.center().y()});
    const QColor ink = QColor::fromRgbF(0.22f, 0.18f, 0.62f);
    EXPECT_NEAR(ring.red(), ink.red(), 40);
    EXPECT_NEAR(ring.green(), ink.green(), 40);
    EXPECT_NEAR(ring.blue(), ink.blue(), 40);
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, mark.center().toPoint());
    ASSERT_EQ(layer.presses.size(), 1u);
    EXPECT_NEAR(layer.presses[0].x(), marked.center().x(), 1);
    EXPECT_NEAR(layer.presses[0].y(), marked.center().y(), 1);
    QTest::mouseMove(canvas.viewport(), mark.topLeft().toPoint());
    EXPECT_GE(layer.moves, 1);

    content.markers.clear();
    canvas.setContent(content);
    EXPECT_FALSE(canvas.overlayHost().shown());
}

TEST_F(PDFCanvasTest, OverlayCountsReachTheStateOnALaterTurnOnlyWhenTheyChange) {
    settle(); // the overlay's first, empty report
    QSignalSpy summaries(&state, &PDFCanvasState::overlaySummaryChanged);
    const ReadingOverlaySummary counts{3, 1, 2};
    canvas.overlayHost().report(counts);
    EXPECT_TRUE(summaries.isEmpty());
    settle();
    EXPECT_EQ(state.overlaySummary(), counts);
    canvas.overlayHost().report(counts);
    settle();
    EXPECT_EQ(summaries.count(), 1);
}

TEST_F(PDFCanvasTest, ZoomStepsByAQuarterWithinItsLimits) {
    show(showing(markedPages()));
    EXPECT_TRUE(canvas.autoScales());
    canvas.setScaleFactor(1);
    EXPECT_FALSE(canvas.autoScales());
    canvas.zoomIn();
    EXPECT_DOUBLE_EQ(canvas.scaleFactor(), 1.25);
    canvas.zoomIn();
    settle();
    EXPECT_EQ(state.zoomPercent(), 156);
    canvas.zoomOut();
    canvas.zoomOut();
    EXPECT_DOUBLE_EQ(canvas.scaleFactor(), 1);
    canvas.setScaleFactor(50);
    canvas.zoomIn();
    EXPECT_DOUBLE_EQ(canvas.scaleFactor(), PDFCanvas::largestScale);
    canvas.setScaleFactor(0.01);
    canvas.zoomOut();
    EXPECT_DOUBLE_EQ(canvas.scaleFactor(), PDFCanvas::smallestScale);

    // Fitted, the page and its margins fill the view's height (the narrower side for A4 here),
    // with no scroll bars left from the zoom.
    canvas.setAutoScales(true);
    settle();
    const QRectF page = canvas.pageTransform()->pageRect();
    EXPECT_NEAR(page.height() + 2 * PDFCanvas::pageMargin, canvas.viewport()->height(), 1);
    EXPECT_LE(page.width() + 2 * PDFCanvas::pageMargin, canvas.viewport()->width());
    EXPECT_EQ(canvas.viewport()->size(), canvas.size());
}

TEST_F(PDFCanvasTest, AFittedPageNeedsNoScrollBarsAtAnySize) {
    show(showing(markedPages()));
    for (const QSize size : {QSize(700, 900), QSize(913, 641), QSize(669, 619), QSize(480, 333)}) {
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(testing::Message()
                         << size.width() << "x" << size.height() << " page " << page);
            canvas.resize(size);
            canvas.goToPage(page);
            settle();
            EXPECT_EQ(canvas.horizontalScrollBar()->maximum(), 0);
            EXPECT_EQ(canvas.verticalScrollBar()->maximum(), 0);
            const QRectF shown = canvas.pageTransform()->pageRect();
            EXPECT_NEAR(std::min(shown.left(), shown.top()), PDFCanvas::pageMargin, 1)
                << "the page meets the margin on its fitted side";
        }
    }
}

TEST_F(PDFCanvasTest, ActualSizeIsTheScreensLogicalResolution) {
    show(showing(markedPages()));
    canvas.setScaleFactor(1);
    EXPECT_NEAR(canvas.pageTransform()->pageRect().width(), 595 * canvas.logicalDpiX() / 72.0,
                1e-6);
}

TEST_F(PDFCanvasTest, PreviousAndNextStopAtTheEnds) {
    show(showing(markedPages()));
    canvas.goToPreviousPage();
    EXPECT_EQ(canvas.currentPageIndex(), 0);
    for (int step = 0; step < 3; ++step)
        canvas.goToNextPage();
    EXPECT_EQ(canvas.currentPageIndex(), 2);

    show(showing(PdfFixture::untaggedText(1), "single"));
    canvas.goToNextPage();
    canvas.goToPreviousPage();
    EXPECT_EQ(canvas.currentPageIndex(), 0);
}

TEST_F(PDFCanvasTest, KeysScrollThePageThenTurnIt) {
    show(showing(PdfFixture::untaggedText(4)));
    canvas.setFocus();
    struct Step {
        const char* name;
        Qt::Key key;
        int page;
    };
    // Fitted, the page has nowhere to scroll, so each key turns it.
    const Step fitted[] = {{"page down", Qt::Key_PageDown, 1},
                           {"down", Qt::Key_Down, 2},
                           {"right", Qt::Key_Right, 3},
                           {"right at the end", Qt::Key_Right, 3},
                           {"home", Qt::Key_Home, 0},
                           {"up at the start", Qt::Key_Up, 0},
                           {"end", Qt::Key_End, 3},
                           {"page up", Qt::Key_PageUp, 2},
                           {"left", Qt::Key_Left, 1}};
    for (const Step& step : fitted) {
        SCOPED_TRACE(step.name);
        QTest::keyClick(&canvas, step.key);
        EXPECT_EQ(canvas.currentPageIndex(), step.page);
    }

    // Zoomed in, page down scrolls to the page's end before it turns to the next page's top.
    canvas.setScaleFactor(2);
    QScrollBar& bar = *canvas.verticalScrollBar();
    bar.setValue(0);
    int presses = 0;
    while (canvas.currentPageIndex() == 1 && presses < 20) {
        QTest::keyClick(&canvas, Qt::Key_PageDown);
        ++presses;
    }
    EXPECT_GT(presses, 1);
    EXPECT_EQ(canvas.currentPageIndex(), 2);
    EXPECT_EQ(bar.value(), 0);
    QTest::keyClick(&canvas, Qt::Key_Up);
    EXPECT_EQ(canvas.currentPageIndex(), 1);
    EXPECT_EQ(bar.value(), bar.maximum()) << "going back shows the previous page's end";
}

TEST_F(PDFCanvasTest, WheelingPastThePagesEndTurnsIt) {
    show(showing(PdfFixture::untaggedText(3)));
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(100, 100), canvas.viewport()->mapToGlobal(QPointF(100, 100)),
                          QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas.viewport(), &event);
    };
    wheel(-60);
    EXPECT_EQ(canvas.currentPageIndex(), 0) << "half a notch is not enough";
    wheel(-60);
    EXPECT_EQ(canvas.currentPageIndex(), 1);
    wheel(120);
    EXPECT_EQ(canvas.currentPageIndex(), 0);
    wheel(120);
    EXPECT_EQ(canvas.currentPageIndex(), 0);
}

} // namespace
} // namespace pelorin::test

#include "PDFCanvasTest.moc"
