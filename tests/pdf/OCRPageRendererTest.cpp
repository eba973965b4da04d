/*
 * Tests two jobs of OCRPageRenderer: mapping a recognised line from the displayed page back to the
 * page's own coordinates, and rendering a page to a bitmap for recognition. The placement cases
 * use one fixed line and vary the crop box and rotation, without needing a PDF. The image cases
 * build a one-page PDF and check only the size of its bitmap.
 */
#include "core/pdf/OCRPageRenderer.h"

#include "core/base/LocalError.h"
#include "core/model/LocalTranscript.h"
#include "core/pdf/PDFDocument.h"

#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

struct PlacementCase {
    const char* name;
    PageRect crop;
    std::int64_t rotation;
    OCRPageRenderer::DisplaySize display;
    PageRect source; // of the line at x 0.5, y 0, width 0.5, height 0.1
};

class OCRLinePlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(OCRLinePlacement, mapsTheDisplayedBoxBackToThePage) {
    const auto& param = GetParam();
    const auto line = OCRLine::make("Line", 0.5, 0, 0.5, 0.1, 1);
    EXPECT_EQ(OCRPageRenderer::displaySize(param.crop, param.rotation), param.display);
    // At 90 degrees the display is 800 by 600, so the line covers x 400 to 800 and y 0 to 60. The
    // displayed bottom is the page's right edge, which gives page x 600 - 60 = 540 to 600 and y
    // 400 to 800.
    const auto box = OCRPageRenderer::sourceRectangle(line, param.crop, param.rotation);
    EXPECT_NEAR(box.x0, param.source.x0, 1e-9);
    EXPECT_NEAR(box.y0, param.source.y0, 1e-9);
    EXPECT_NEAR(box.x1, param.source.x1, 1e-9);
    EXPECT_NEAR(box.y1, param.source.y1, 1e-9);
}

constexpr PageRect upright{0, 0, 600, 800};
constexpr PageRect offset{100, 50, 700, 850};

// Rotation wraps around, so -90 equals 270 and 450 equals 90, and 45 counts as upright. The offset
// cases give the upright results moved by the crop box's corner, 100 and 50.
INSTANTIATE_TEST_SUITE_P(
    Rotations, OCRLinePlacement,
    testing::Values(PlacementCase{"r0", upright, 0, {600, 800}, {300, 0, 600, 80}},
                    PlacementCase{"r90", upright, 90, {800, 600}, {540, 400, 600, 800}},
                    PlacementCase{"r180", upright, 180, {600, 800}, {0, 720, 300, 800}},
                    PlacementCase{"r270", upright, 270, {800, 600}, {0, 0, 60, 400}},
                    PlacementCase{"rMinus90", upright, -90, {800, 600}, {0, 0, 60, 400}},
                    PlacementCase{"r450", upright, 450, {800, 600}, {540, 400, 600, 800}},
                    PlacementCase{"r45", upright, 45, {600, 800}, {300, 0, 600, 80}},
                    PlacementCase{"offset0", offset, 0, {600, 800}, {400, 50, 700, 130}},
                    PlacementCase{"offset90", offset, 90, {800, 600}, {640, 450, 700, 850}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct ImageCase {
    const char* name;
    const char* pageDictionary;
    int width;
    int height;
};

class OCRPageImage : public testing::TestWithParam<ImageCase> {};

TEST_P(OCRPageImage, rendersAtMost2400PixelsAndThreePerPoint) {
    test::FixtureDocument pdf;
    pdf.addPage({""}, pdf.resources(), GetParam().pageDictionary);
    PDFDocument document(SharedBytes(pdf.bytes()));
    const auto bitmap = OCRPageRenderer::image(document, 0);
    EXPECT_EQ(bitmap.width, GetParam().width);
    EXPECT_EQ(bitmap.height, GetParam().height);
}

// Letter gets the full 3 pixels per point, 792 * 3 = 2376. The wide page is held to 2400, a scale
// of 0.8, and its height of 800.8 becomes 801. For the small page 301.5 becomes 302.
INSTANTIATE_TEST_SUITE_P(
    Pages, OCRPageImage,
    testing::Values(ImageCase{"letter", "<< /MediaBox [0 0 612 792] >>", 1836, 2376},
                    ImageCase{"letterTurned", "<< /MediaBox [0 0 612 792] /Rotate 90 >>", 2376,
                              1836},
                    ImageCase{"wide", "<< /MediaBox [0 0 3000 1001] >>", 2400, 801},
                    ImageCase{"small", "<< /MediaBox [0 0 100.5 50] >>", 302, 150}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A plain TEST, so it shares the suite's name but takes no ImageCase.
TEST(OCRPageImage, refusesAPageWithoutSize) {
    test::FixtureDocument pdf;
    pdf.addPage({""}, pdf.resources(), "<< /MediaBox [0 0 100 0] >>");
    PDFDocument document(SharedBytes(pdf.bytes()));
    try {
        OCRPageRenderer::image(document, 0);
        FAIL() << "rendered";
    } catch (const LocalError& failure) {
        EXPECT_STREQ(failure.what(), "A page has an invalid size.");
    }
}

} // namespace
} // namespace pelorin
