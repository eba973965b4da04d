// Page thumbnails render off the GUI thread: a page as its PDF shows it, sized for the frame,
// and nothing for a page that is not there or bytes that are no PDF.

#include "Pelorin/ui/tools/PageThumbnails.h"
#include "tests/support/PdfFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace pelorin {
namespace {

// The image of `page` once its render is done; none when it never comes.
QImage rendered(PageThumbnails& thumbnails, std::int64_t page, qreal ratio) {
    QSignalSpy ready(&thumbnails, &PageThumbnails::ready);
    if (QImage image = thumbnails.image(page, ratio); !image.isNull())
        return image;
    ready.wait(10'000);
    return thumbnails.image(page, ratio);
}

TEST(PageThumbnailsTest, RendersThePageAsThePdfShowsIt) {
    PageThumbnails thumbnails(SharedBytes(test::PdfFixture::pageGeometry()));
    const QImage turned = rendered(thumbnails, 1, 2.0);
    ASSERT_FALSE(turned.isNull());
    EXPECT_GT(turned.width(), turned.height()) << "page 1 carries /Rotate 90";
    EXPECT_EQ(turned.devicePixelRatio(), 2.0);
    // Sharp in the 64 by 84 frame at ratio 2 whether or not the plan turns it a quarter.
    EXPECT_GE(turned.width(), 2 * 84 - 1);

    const QImage upright = rendered(thumbnails, 2, 1.0);
    ASSERT_FALSE(upright.isNull());
    EXPECT_LT(upright.width(), upright.height());
}

TEST(PageThumbnailsTest, APageThatCannotRenderKeepsItsPlaceholder) {
    PageThumbnails pdf(SharedBytes(test::PdfFixture::untaggedText(1)));
    EXPECT_TRUE(rendered(pdf, 2, 1.0).isNull());
    PageThumbnails damaged(SharedBytes(test::PdfFixture::notPdf()));
    EXPECT_TRUE(rendered(damaged, 1, 1.0).isNull());
    PageThumbnails none(std::nullopt);
    EXPECT_TRUE(none.image(1, 1.0).isNull());
}

} // namespace
} // namespace pelorin
