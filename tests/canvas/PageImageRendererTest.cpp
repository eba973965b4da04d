#include "Pelorin/ui/widgets/canvas/PageImageRenderer.h"

#include "tests/support/PdfFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

class PageImageRendererTest : public ::testing::Test {
protected:
    PageImageRenderer renderer;
    QSignalSpy rendered{&renderer, &PageImageRenderer::rendered};
    const SharedBytes bytes{PdfFixture::untaggedText(2)};
    const std::uint64_t document = PageImageRenderer::nextDocument();

    std::vector<PageImage> received() const {
        std::vector<PageImage> images;
        for (const QList<QVariant>& arguments : rendered)
            images.push_back(arguments.at(0).value<PageImage>());
        return images;
    }
};

TEST_F(PageImageRendererTest, RendersTheRegionAskedForAndOnlyTheNewestRequest) {
    const PageImageKey first{document, 0, 1, QRect(0, 0, 595, 842)};
    const PageImageKey second{document, 1, 2, QRect(100, 200, 300, 150)};
    renderer.request(bytes, first);
    renderer.request(bytes, second);
    ASSERT_TRUE(rendered.wait(10'000));
    QTest::qWait(200);
    const std::vector<PageImage> images = received();
    ASSERT_EQ(images.size(), 1u) << "the overtaken request reports nothing";
    EXPECT_EQ(images[0].key, second);
    EXPECT_EQ(images[0].image.size(), QSize(300, 150));
}

TEST_F(PageImageRendererTest, CancelledOrUnrenderableRequestsReportNothing) {
    renderer.request(bytes, {document, 0, 1, QRect(0, 0, 595, 842)});
    renderer.cancel();
    renderer.request(SharedBytes(PdfFixture::notPdf()),
                     {PageImageRenderer::nextDocument(), 0, 1, QRect(0, 0, 10, 10)});
    renderer.request(bytes, {document, 5, 1, QRect(0, 0, 10, 10)});
    QTest::qWait(500);
    EXPECT_TRUE(rendered.isEmpty());
}

} // namespace
} // namespace pelorin::test
