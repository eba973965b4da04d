#include "Pelorin/ui/drafting/ImageCrop.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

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
    EXPECT_TRUE(ImageCrop::image(pdf, regionAt({10, 10, 60}, {200, 200})).isNull());
    EXPECT_TRUE(ImageCrop::image(pdf, regionAt({10, 10, 10, 60}, {200, 200})).isNull());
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
}

} // namespace
} // namespace pelorin::test
