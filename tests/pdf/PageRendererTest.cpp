/*
 * Tests the path from a page to pixels: PageFrame gives the displayed size and the map to device
 * coordinates, PageRenderer fills an RGBA bitmap, PngEncoder writes it as a PNG and PageWorkers
 * runs a function over all pages. Most pages are blank or hold one red rectangle at a known place,
 * so a few pixels are enough to show whether position and rotation are right. Further tests cover
 * annotations, sizes and scales that are refused, and repeated rendering.
 */
#include "core/pdf/PageRenderer.h"

#include "core/pdf/PDFDocument.h"
#include "core/pdf/PDFError.h"
#include "core/pdf/PageFrame.h"
#include "core/pdf/PageWorkers.h"
#include "core/pdf/PngEncoder.h"

#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace pelorin {
namespace {

using Pixel = std::array<int, 4>;

// Takes device coordinates, with y running down from the top row. Pixels lie row after row, four
// bytes each without padding: in a bitmap 300 wide, the point 2.5, 1.9 is column 2 of row 1 and
// starts at byte (300 + 2) * 4 = 1208. The point must lie inside the bitmap, as the index is not
// checked.
Pixel pixelAt(const PageBitmap& bitmap, double x, double y) {
    const auto column = static_cast<std::size_t>(std::floor(x));
    const auto row = static_cast<std::size_t>(std::floor(y));
    const auto at = (row * static_cast<std::size_t>(bitmap.width) + column) * 4;
    return {bitmap.rgba[at], bitmap.rgba[at + 1], bitmap.rgba[at + 2], bitmap.rgba[at + 3]};
}

constexpr Pixel white{255, 255, 255, 255};
constexpr Pixel red{255, 0, 0, 255};

// One page with a red rectangle filled at x 120..160, y 130..150 of default user space.
SharedBytes redRectangle(const std::string& pageDictionary) {
    test::FixtureDocument pdf;
    pdf.addPage({"1 0 0 rg 120 130 40 20 re f"}, pdf.resources(), pageDictionary);
    return SharedBytes(pdf.bytes());
}

struct RenderPlacementCase {
    const char* name;
    const char* pageDictionary;
    double displayWidth;
    double displayHeight;
};

class RenderPlacement : public testing::TestWithParam<RenderPlacementCase> {};

// The rectangle's centre, mapped by the page frame, is red; the point just outside each of its
// corners is white, so the map and the rendering agree on position and turn.
TEST_P(RenderPlacement, filledRectangleLandsWhereTheFrameMapsIt) {
    const auto& param = GetParam();
    PDFDocument document(redRectangle(param.pageDictionary));
    const double scale = 2;
    const auto bitmap = PageRenderer::render(document, 0, RenderOptions::atScale(scale));
    const auto frame = PageFrame::of(document, 0);
    EXPECT_EQ(frame.displayWidth(), param.displayWidth);
    EXPECT_EQ(frame.displayHeight(), param.displayHeight);
    // These two stop the test on a wrong size, because pixelAt below would otherwise read from
    // wrong places or beyond the end.
    ASSERT_EQ(bitmap.width, static_cast<int>(param.displayWidth * scale));
    ASSERT_EQ(bitmap.height, static_cast<int>(param.displayHeight * scale));

    // On the upright page at scale 2 the centre 140, 140 lands at x 280 and y (200 - 140) * 2 =
    // 120. With the offset crop box it lands at x (140 - 100) * 2 = 80 and y (180 - 140) * 2 = 80.
    const auto toDevice = frame.toDevice(scale, scale);
    EXPECT_EQ(pixelAt(bitmap, toDevice.x(140, 140), toDevice.y(140, 140)), red);
    // Each point is 3 units away from the rectangle on both axes, which is 6 pixels at this scale,
    // so softened edges cannot tint it.
    for (auto [x, y] : {std::pair{117.0, 127.0}, {163.0, 127.0}, {117.0, 153.0}, {163.0, 153.0}}) {
        EXPECT_EQ(pixelAt(bitmap, toDevice.x(x, y), toDevice.y(x, y)), white) << x << ", " << y;
    }
    EXPECT_EQ(pixelAt(bitmap, 0, 0), white);
}

// The display size is that of the crop box where there is one, and quarter turns swap its sides.
// The rectangle lies off centre, so a wrong turn or a mirrored axis would move it.
INSTANTIATE_TEST_SUITE_P(
    Pages, RenderPlacement,
    testing::Values(
        RenderPlacementCase{"upright", "<< /MediaBox [0 0 300 200] >>", 300, 200},
        RenderPlacementCase{"quarterTurn", "<< /MediaBox [0 0 300 200] /Rotate 90 >>", 200, 300},
        RenderPlacementCase{"halfTurn", "<< /MediaBox [0 0 300 200] /Rotate 180 >>", 300, 200},
        RenderPlacementCase{"threeQuarterTurns", "<< /MediaBox [0 0 300 200] /Rotate 270 >>", 200,
                            300},
        RenderPlacementCase{"negativeQuarterTurn", "<< /MediaBox [0 0 300 200] /Rotate -90 >>", 200,
                            300},
        RenderPlacementCase{"offsetCropBox",
                            "<< /MediaBox [0 0 300 200] /CropBox [100 100 250 180] >>", 150, 80},
        RenderPlacementCase{"offsetCropBoxTurned",
                            "<< /MediaBox [0 0 300 200] /CropBox [100 100 250 180] "
                            "/Rotate 90 >>",
                            80, 150}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PageFrame, keepsTheRotationAsWrittenAndInherited) {
    test::FixtureDocument pdf;
    pdf.addPage({""}, pdf.resources(), "<< /Rotate 45 >>");
    pdf.addPage({""}, pdf.resources(), "<< /Rotate 450 >>");
    // Sets the rotation on the parent of all pages. The first two pages have their own value,
    // which wins; the third has none and inherits 180.
    pdf.qpdf().getRoot().getKey("/Pages").replaceKey("/Rotate", QPDFObjectHandle::newInteger(180));
    pdf.addPage({""}, pdf.resources());
    PDFDocument document(SharedBytes(pdf.bytes()));
    EXPECT_EQ(PageFrame::of(document, 0).rotation, 45);
    // The written value is kept, but for drawing it is reduced to quarter turns: 45 is not a
    // quarter turn and gives 0, while 450 is 360 + 90 and gives 1.
    EXPECT_EQ(PageFrame::of(document, 0).quarterTurns(), 0);
    EXPECT_EQ(PageFrame::of(document, 1).rotation, 450);
    EXPECT_EQ(PageFrame::of(document, 1).quarterTurns(), 1);
    EXPECT_EQ(PageFrame::of(document, 2).rotation, 180);
    EXPECT_THROW(PageFrame::of(document, 3), std::out_of_range);
}

TEST(PageRenderer, rendersTheSameBytesTwiceAndOnAnotherHandle) {
    const auto bytes = redRectangle("<< /MediaBox [0 0 300 200] >>");
    PDFDocument document(bytes);
    const auto first = PageRenderer::render(document, 0, RenderOptions::atScale(1.5));
    // The second run on the same document shows that nothing left over from the first changes the
    // result. The new document below shows that it depends on the bytes alone.
    EXPECT_EQ(PageRenderer::render(document, 0, RenderOptions::atScale(1.5)), first);
    PDFDocument other(bytes);
    EXPECT_EQ(PageRenderer::render(other, 0, RenderOptions::atScale(1.5)), first);
}

// A page with two annotations whose appearances fill blue squares: one shown (/F 4, print),
// one hidden (/F 2).
SharedBytes annotatedPage() {
    test::FixtureDocument pdf;
    // The appearance box is 20 by 20, like the rectangles passed in, so the drawing is placed
    // without scaling.
    auto square = [&](const char* rect, int flags) {
        auto appearance = pdf.addStream("0 0 1 rg 0 0 20 20 re f",
                                        "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>");
        auto annotation = pdf.add("<< /Type /Annot /Subtype /Square /Rect " + std::string(rect) +
                                  " /F " + std::to_string(flags) + " >>");
        annotation.replaceKey("/AP", QPDFObjectHandle::parse("<< >>"));
        // The dictionary fetched here is shared with the annotation, so adding /N to it changes
        // the annotation itself.
        annotation.getKey("/AP").replaceKey("/N", appearance);
        return annotation;
    };
    auto page = pdf.addPage({""}, pdf.resources(), "<< /MediaBox [0 0 200 100] >>");
    auto annots = QPDFObjectHandle::newArray();
    annots.appendItem(square("[10 10 30 30]", 4));
    annots.appendItem(square("[110 10 130 30]", 2));
    page.replaceKey("/Annots", annots);
    return SharedBytes(pdf.bytes());
}

TEST(PageRenderer, drawsShownAnnotationsOnlyWhenAsked) {
    PDFDocument document(annotatedPage());
    const Pixel blue{0, 0, 255, 255};
    // Rendering without options draws annotations at scale 1. The page is 100 high, so row 80 is y
    // 20 in the page and both points hit the middle of a square.
    const auto with = PageRenderer::render(document, 0);
    EXPECT_EQ(pixelAt(with, 20, 80), blue);
    EXPECT_EQ(pixelAt(with, 120, 80), white); // hidden
    // The second argument switches annotations off. The square that was blue above must now be
    // white.
    const auto without = PageRenderer::render(document, 0, RenderOptions::atScale(1, false));
    EXPECT_EQ(pixelAt(without, 20, 80), white);
}

struct RefusedRender {
    const char* name;
    const char* pageDictionary;
    double scale;
};

class RenderRefusal : public testing::TestWithParam<RefusedRender> {};

TEST_P(RenderRefusal, failsWithASentence) {
    PDFDocument document(redRectangle(GetParam().pageDictionary));
    EXPECT_THROW(PageRenderer::render(document, 0, RenderOptions::atScale(GetParam().scale)),
                 PDFError);
}

// The tooWide case would give a bitmap of only about 144 by 1 pixels, so it is the page size that
// is refused and not the result. In tooManyPixels both sides are within the page limit, but
// together they make 14400 * 14400 = 207,360,000 pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderRefusal,
    testing::Values(RefusedRender{"tooWide", "<< /MediaBox [0 0 14401 100] >>", 0.01},
                    RefusedRender{"noWidth", "<< /MediaBox [0 0 0 100] >>", 1},
                    RefusedRender{"zeroScale", "<< /MediaBox [0 0 100 100] >>", 0},
                    RefusedRender{"notANumber", "<< /MediaBox [0 0 100 100] >>",
                                  std::numeric_limits<double>::quiet_NaN()},
                    RefusedRender{"tooManyPixels", "<< /MediaBox [0 0 14400 14400] >>", 1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PageRenderer, largestPageRendersAtASmallScale) {
    // A side of exactly 14400 is still accepted, one point less than in the tooWide case.
    PDFDocument document(redRectangle("<< /MediaBox [0 0 14400 10000] >>"));
    const auto bitmap = PageRenderer::render(document, 0, RenderOptions::atScale(0.01));
    EXPECT_EQ(bitmap.width, 144);
    EXPECT_EQ(bitmap.height, 100);
}

TEST(PngEncoder, writesAPngThatReadsBackToTheSamePixels) {
    PDFDocument document(redRectangle("<< /MediaBox [0 0 300 200] >>"));
    const auto bitmap = PageRenderer::render(document, 0);
    const auto png = PngEncoder::encode(bitmap);

    png_image image{};
    // libpng rejects the image structure unless the version is set before the first call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, png.data(), png.size()), 0);
    // The format must be set between the two read calls. It decides the layout of the output and
    // also the size computed below, here 300 * 200 * 4 = 240,000 bytes.
    image.format = PNG_FORMAT_RGBA;
    PageBitmap read{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    read.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without gaps, which is how PageBitmap stores them, so the two
    // bitmaps can be compared directly.
    ASSERT_NE(png_image_finish_read(&image, nullptr, read.rgba.data(), 0, nullptr), 0);
    EXPECT_EQ(read, bitmap);

    // A bitmap of 2 by 2 needs 16 bytes. One with only 3 must be refused before any pixel is read.
    EXPECT_THROW(PngEncoder::encode(PageBitmap{2, 2, {0, 0, 0}}), std::invalid_argument);
}

TEST(PageWorkers, returnsEveryPageInOrderAndTheLowestFailure) {
    test::FixtureDocument pdf;
    // Every page gets a width of its own, 101 to 107, so a result in the wrong place shows up in
    // the list.
    for (int page = 1; page <= 7; ++page) {
        pdf.addPage({""}, pdf.resources(),
                    "<< /MediaBox [0 0 " + std::to_string(100 + page) + " 50] >>");
    }
    const auto bytes = SharedBytes(pdf.bytes());
    const auto widths = PageWorkers::map(
        bytes,
        [](PDFDocument& document, std::size_t page) {
            return PageRenderer::render(document, page).width;
        },
        4);
    EXPECT_EQ(widths, (std::vector<int>{101, 102, 103, 104, 105, 106, 107}));

    try {
        // Pages 3 to 6 all throw, and with several at work any of them may fail first. The caller
        // must still get the failure of the lowest page, so the error does not depend on timing.
        PageWorkers::map(bytes, [](PDFDocument&, std::size_t page) {
            if (page >= 3) {
                throw std::runtime_error("page " + std::to_string(page));
            }
            return page;
        });
        FAIL() << "no failure";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "page 3");
    }
}

} // namespace
} // namespace pelorin
