// The reusable region page: a drag on the shown page reaches `choose` in page points, clipped to
// the crop box; clicks choose nothing; each page shown reports its text.

#include "Pelorin/ui/widgets/canvas/RegionPage.h"

#include "Pelorin/ui/widgets/canvas/RegionOverlay.h"
#include "Pelorin/ui/widgets/canvas/RegionPDFView.h"
#include "core/pdf/PageTextSource.h"
#include "tests/support/FixtureDocument.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// Two pages: the first A4 with text and a crop box inset by 50 points, the second plain A4.
SharedBytes croppedPages() {
    FixtureDocument pdf;
    pdf.addPage({"BT /F1 12 Tf 72 700 Td (Hello region) Tj ET"}, pdf.resources())
        .replaceKey("/CropBox",
                    QPDFObjectHandle::newArray(FixtureDocument::Rectangle{50, 50, 545, 792}));
    pdf.addPage({"BT /F1 12 Tf 72 700 Td (Second page) Tj ET"}, pdf.resources());
    return SharedBytes(pdf.bytes());
}

class RegionPageTest : public ::testing::Test {
protected:
    RegionPage page{croppedPages()};
    std::vector<QRectF> chosen;

    RegionPageTest() {
        page.setChoose([this](const QRectF& region) { chosen.push_back(region); });
        page.resize(500, 650);
        page.show();
    }

    PDFCanvas& canvas() { return page.view().canvas(); }
    RegionOverlay& overlay() { return page.view().overlay(); }

    void waitForDocument() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return canvas().pageTransform().has_value(); }, 10'000));
    }
    QPoint inView(QPointF pagePoint) {
        return canvas().pageTransform()->pageToView(pagePoint).toPoint();
    }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(&overlay(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, overlay().mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&overlay(), &move);
        QTest::mouseRelease(&overlay(), Qt::LeftButton, {}, to);
    }
};

TEST_F(RegionPageTest, ADragReachesChooseInPagePointsClippedToTheCropBox) {
    waitForDocument();
    EXPECT_EQ(overlay().geometry(), canvas().viewport()->rect());
    EXPECT_EQ(overlay().cursor().shape(), Qt::CrossCursor);

    drag(inView({100, 300}), inView({200, 400}));
    ASSERT_FALSE(chosen.empty());
    const QRectF inside = chosen.back();
    EXPECT_NEAR(inside.x(), 100, 2);
    EXPECT_NEAR(inside.y(), 300, 2);
    EXPECT_NEAR(inside.width(), 100, 2);
    EXPECT_NEAR(inside.height(), 100, 2);
    EXPECT_EQ(overlay().region(), inside);

    // From inside the page to beyond its top-left corner: the crop box's edges bound it.
    drag(inView({300, 600}), QPoint(1, 1));
    EXPECT_NEAR(chosen.back().x(), 50, 0.01);
    EXPECT_NEAR(chosen.back().y() + chosen.back().height(), 792, 0.01);

    // A click chooses nothing and keeps the region.
    const std::size_t before = chosen.size();
    const QRectF region = overlay().region();
    QTest::mouseClick(&overlay(), Qt::LeftButton, {}, inView({250, 250}));
    EXPECT_EQ(chosen.size(), before);
    EXPECT_EQ(overlay().region(), region);
}

TEST_F(RegionPageTest, EachShownPageReportsItsText) {
    QSignalSpy read(&page, &RegionPage::pageTextRead);
    ASSERT_TRUE(read.wait(10'000));
    EXPECT_EQ(read.last().at(0).toInt(), 1);
    auto text = read.last().at(1).value<std::shared_ptr<const PageTextSource>>();
    ASSERT_TRUE(text);
    EXPECT_NE(text->text().find(u"Hello region"), std::u16string::npos);

    page.setPage(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return read.size() >= 2; }, 10'000));
    EXPECT_EQ(read.last().at(0).toInt(), 2);
    EXPECT_EQ(canvas().currentPageIndex(), 1);
    page.setPage(7);
    EXPECT_EQ(canvas().currentPageIndex(), 1) << "a page the document lacks is not shown";
}

} // namespace
} // namespace pelorin::test
