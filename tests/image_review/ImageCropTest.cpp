#include "Pelorin/ui/drafting/ImageCrop.h"
#include "Pelorin/ui/drafting/ImageCrops.h"
#include "tests/support/FixtureDocument.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace pelorin::test {
namespace {

// A page whose left half (in its own space) is red and right half blue, drawn over the media box
// [0 0 200 200], with `page` giving its further entries (rotation, crop box).
Bytes halvesPage(const std::string& page) {
    FixtureDocument document;
    document.addPage({"1 0 0 rg 0 0 100 200 re f 0 0 1 rg 100 0 100 200 re f"},
                     document.resources(), page);
    return document.bytes();
}

ImageRegion regionAt(std::vector<double> bounds, std::vector<double> pageSize) {
    ImageRegion region;
    region.id = "r1";
    region.page = 1;
    region.bounds = std::move(bounds);
    region.pageSize = std::move(pageSize);
    return region;
}

QRgb middle(const QImage& image) {
    return image.pixel(image.width() / 2, image.height() / 2);
}

// The picture is the displayed page's pixels, so rotation and an offset crop box show the area
// the analysis read, not the media box at the region's numbers.
TEST(ImageCropTest, CutsTheDisplayedPage) {
    struct Case {
        const char* name;
        std::string page;
        std::vector<double> bounds;
        std::vector<double> pageSize;
        QRgb colour;
    };
    const std::vector<Case> cases{
        {"upright", "<< /MediaBox [0 0 200 200] >>", {10, 10, 60, 60}, {200, 200}, qRgb(255, 0, 0)},
        // Turned a quarter clockwise, the red left half lies along the displayed top.
        {"rotated 90",
         "<< /MediaBox [0 0 200 200] /Rotate 90 >>",
         {20, 150, 180, 190},
         {200, 200},
         qRgb(255, 0, 0)},
        {"rotated 90, lower half",
         "<< /MediaBox [0 0 200 200] /Rotate 90 >>",
         {20, 10, 180, 50},
         {200, 200},
         qRgb(0, 0, 255)},
        // The crop box starts at the blue half: the displayed page's left edge is blue.
        {"offset crop box",
         "<< /MediaBox [0 0 200 200] /CropBox [100 0 200 200] >>",
         {10, 10, 60, 60},
         {100, 200},
         qRgb(0, 0, 255)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Bytes pdf = halvesPage(row.page);
        const QImage image = ImageCrop::image(pdf, regionAt(row.bounds, row.pageSize));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(qRed(middle(image)), qRed(row.colour));
        EXPECT_EQ(qBlue(middle(image)), qBlue(row.colour));
    }
}

TEST(ImageCropTest, RegionsThatCannotBePicturedGiveNoImage) {
    const Bytes pdf = halvesPage("<< /MediaBox [0 0 200 200] >>");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::vector<double> bounds;
        std::vector<double> pageSize;
    } refused[] = {
        {"three bounds", {10, 10, 60}, {200, 200}},
        {"no width", {10, 10, 10, 60}, {200, 200}},
        {"not a number", {10, nan, 60, 60}, {200, 200}},
        {"infinite", {10, 10, infinity, 60}, {200, 200}},
        {"far beyond any page", {3e12, 10, 60, 60}, {200, 200}},
        {"wholly off the page", {300, 10, 400, 60}, {200, 200}},
        {"no page size", {10, 10, 60, 60}, {}},
        {"page without width", {10, 10, 60, 60}, {0, 200}},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(ImageCrop::area(regionAt(row.bounds, row.pageSize)));
        EXPECT_TRUE(ImageCrop::image(pdf, regionAt(row.bounds, row.pageSize)).isNull());
    }
    ImageRegion missingPage = regionAt({10, 10, 60, 60}, {200, 200});
    missingPage.page = 2;
    EXPECT_TRUE(ImageCrop::image(pdf, missingPage).isNull());
    const Bytes damaged{'%', 'P', 'D', 'F', '-', 'x'};
    EXPECT_TRUE(ImageCrop::image(damaged, regionAt({10, 10, 60, 60}, {200, 200})).isNull());
}

TEST(ImageCropTest, ScaleFillsAtMost640By400AndThreeTimes) {
    const Bytes pdf = halvesPage("<< /MediaBox [0 0 200 200] >>");
    EXPECT_EQ(ImageCrop::image(pdf, regionAt({0, 0, 20, 10}, {200, 200})).size(), QSize(60, 30));
    EXPECT_EQ(ImageCrop::image(pdf, regionAt({0, 0, 200, 200}, {200, 200})).size(),
              QSize(400, 400));
    // Only the part on the page is pictured.
    EXPECT_EQ(ImageCrop::image(pdf, regionAt({-50, -5, 20, 10}, {200, 200})).size(), QSize(60, 30));
}

// A region is rendered once however often its rows ask, and kept; one that cannot be rendered is
// settled as no picture and not tried again.
TEST(ImageCropTest, CropsRenderEachRegionOnceAndKeepIt) {
    ImageCrops crops(SharedBytes(halvesPage("<< /MediaBox [0 0 200 200] >>")));
    QSignalSpy ready(&crops, &ImageCrops::ready);
    const ImageRegion region = regionAt({10, 10, 60, 60}, {200, 200});
    ImageRegion missing = region;
    missing.page = 2;
    EXPECT_FALSE(crops.picture(region));
    EXPECT_FALSE(crops.picture(region)) << "asked again while it renders";
    EXPECT_FALSE(crops.picture(missing));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.count() == 2; }, 20'000));

    const std::optional<QImage> picture = crops.picture(region);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(200, 200)) << "150 by 150 pixels, fitted into 320 by 200";
    EXPECT_EQ(qRed(middle(*picture)), 255);
    const std::optional<QImage> none = crops.picture(missing);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isNull());
    QTest::qWait(50);
    EXPECT_EQ(ready.count(), 2);
}

} // namespace
} // namespace pelorin::test
