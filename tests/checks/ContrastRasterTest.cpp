#include "core/checks/ContrastRaster.h"

#include "tests/checks/FakeContrastPages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pelorin {
namespace {

using test::paint;
using test::whiteBitmap;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(ContrastRaster, ScaleIsCappedAndHugePagesAreRefused) {
    EXPECT_EQ(ContrastRaster::scaleFor(595, 842), 4);
    EXPECT_DOUBLE_EQ(*ContrastRaster::scaleFor(2400, 100), 2);
    EXPECT_TRUE(ContrastRaster::scaleFor(14'400, 800));
    for (const auto& [w, h] :
         {std::pair{15'000.0, 800.0}, {0.0, 100.0}, {-5.0, 100.0}, {nan, 100.0}, {inf, 100.0}}) {
        EXPECT_FALSE(ContrastRaster::scaleFor(w, h)) << w << " x " << h;
    }
}

TEST(ContrastRaster, BoxesAreNormalisedClampedAndNeverLeaveTheBitmap) {
    const PixelTransform flip{1, 0, 0, -1, 0, 100};
    struct Case {
        PageBox box;
        std::optional<PixelBox> expected;
    };
    const Case cases[] = {
        {{10, 20, 30.5, 40}, PixelBox{10, 31, 60, 80}},
        {{30.5, 40, 10, 20}, PixelBox{10, 31, 60, 80}}, // corners in either order
        {{-50, -50, 500, 500}, PixelBox{0, 200, 0, 100}},
        {{300, 10, 400, 20}, std::nullopt}, // right of the bitmap
        {{10, 150, 20, 160}, std::nullopt}, // above it
        {{10, 20, 10, 40}, std::nullopt},   // no width
        {{nan, 20, 30, 40}, std::nullopt},
        {{10, -inf, 30, 40}, std::nullopt},
        {{-1e300, -1e300, 1e300, 1e300}, PixelBox{0, 200, 0, 100}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContrastRaster::pixelsUnder(c.box, flip, 200, 100), c.expected)
            << c.box.x0 << " " << c.box.y0 << " " << c.box.x1 << " " << c.box.y1;
    }
    // A transform gone wild (from a crafted page) gives no box rather than a stray read.
    EXPECT_FALSE(
        ContrastRaster::pixelsUnder({0, 0, 1, 1}, {1e308, 0, 0, 1e308, 1e308, 0}, 200, 100));

    // A bitmap whose buffer is short of its size is never read.
    auto bitmap = whiteBitmap(20, 20);
    bitmap.rgba.resize(10);
    EXPECT_FALSE(ContrastRaster(bitmap).sample({0, 0, 20, 20}));
}

TEST(ContrastRaster, WordRangesBridgeGapsUpToTheLimit) {
    // A box 20 rows tall has a gap limit of 4: three blank columns are bridged, four split.
    auto bitmap = whiteBitmap(60, 20);
    paint(bitmap, 5, 7, 0, 20, 0);
    paint(bitmap, 10, 12, 0, 20, 0); // three blank columns after 6
    paint(bitmap, 17, 19, 0, 20, 0); // four blank columns after 11
    const ContrastRaster raster(bitmap);
    const auto box = ContrastRaster::pixelsUnder({0, 0, 60, 20}, bitmap.transform, 60, 20);
    EXPECT_EQ(raster.words(*box, 0xFFFFFF), (std::vector<std::pair<int, int>>{{5, 12}, {17, 19}}));
}

TEST(ContrastRaster, WeakestWordDecidesAndStrayPixelsDoNotLiftAWord) {
    auto bitmap = whiteBitmap(100, 20);
    paint(bitmap, 5, 25, 5, 15, 0x000000);  // a black word
    paint(bitmap, 40, 60, 5, 15, 0xFF0000); // a red word, about 4:1
    const auto sample = ContrastRaster(bitmap).sample({0, 0, 100, 20});
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->foreground, "#FF0000");
    EXPECT_EQ(sample->background, "#FFFFFF");
    EXPECT_NEAR(sample->ratio, 4.0, 0.01);
    EXPECT_FALSE(sample->complex);

    // A faint word with two stray black pixels: fewer than 3 pixels never decide the colour.
    auto faint = whiteBitmap(100, 20);
    paint(faint, 10, 30, 5, 15, 0xEEEEEE);
    paint(faint, 12, 14, 8, 9, 0x000000);
    const auto faintSample = ContrastRaster(faint).sample({0, 0, 100, 20});
    EXPECT_EQ(faintSample->foreground, "#EEEEEE");

    // White on white: no word, ratio 1.
    const auto blank = whiteBitmap(50, 10);
    const auto hidden = ContrastRaster(blank).sample({0, 0, 50, 10});
    EXPECT_EQ(hidden->ratio, 1);
    EXPECT_EQ(hidden->foreground, "#FFFFFF");
}

// Words are counted after the whole line, which may hold thousands of colours: a cleared
// counter starts again from its first table, so each word costs its own colours.
TEST(ColorCounter, ClearingForgetsEveryColourAndTheGrownTable) {
    ColorCounter counter;
    const std::size_t first = counter.slotCount();
    for (std::uint32_t color = 0; color < 5'000; ++color)
        counter.add(color * 3);
    counter.add(0xABCDEF);
    counter.add(0xABCDEF);
    EXPECT_GT(counter.slotCount(), 10'000u);
    EXPECT_EQ(counter.mostFrequent().color, 0xABCDEFu);

    counter.clear();
    EXPECT_EQ(counter.slotCount(), first);
    EXPECT_EQ(counter.mostFrequent().count, 0);
    counter.add(0x123456);
    EXPECT_EQ(counter.mostFrequent().color, 0x123456u);
    EXPECT_EQ(counter.mostFrequent().count, 1);
}

TEST(ContrastRaster, MixedBackgroundIsComplexAndOneWord) {
    auto bitmap = whiteBitmap(40, 10);
    for (int x = 0; x < 40; ++x) {
        paint(bitmap, x, x + 1, 0, 10, static_cast<std::uint32_t>(x * 0x050505));
    }
    const auto sample = ContrastRaster(bitmap).sample({0, 0, 40, 10});
    EXPECT_TRUE(sample->complex);
}

TEST(ContrastRaster, GraphicSamples) {
    auto bitmap = whiteBitmap(40, 40);
    paint(bitmap, 10, 30, 10, 30, 0xC8C8C8);
    const ContrastRaster raster(bitmap);
    const auto grey = raster.graphicSample({8, 8, 32, 32}, "#C8C8C8");
    EXPECT_EQ(grey->foreground, "#C8C8C8");
    EXPECT_EQ(grey->background, "#FFFFFF");
    EXPECT_NEAR(grey->ratio, 1.67, 0.01);
    EXPECT_FALSE(grey->complex);
    // Fully inside the shape: only its own pixels, so it reads as invisible.
    EXPECT_EQ(raster.graphicSample({12, 12, 28, 28}, "#C8C8C8")->ratio, 1);
    // The expected colour is not there.
    EXPECT_FALSE(raster.graphicSample({8, 8, 32, 32}, "#0000FF"));
    EXPECT_FALSE(raster.graphicSample({8, 8, 32, 32}, "C8C8C8"));
}

} // namespace
} // namespace pelorin
