/*
 * Runs image regions through the analysis and compares both the results and the work done for them
 * with expected values. Most tests call run on a FakeImageReading, whose rasters, recognizer,
 * classifier and sleeper feed the analysis and record what it asked of them: pages rendered,
 * pixels read, pauses taken. The cropping tests call crop directly instead, one on a fake raster
 * and one on a page rendered from a real PDF. Tables that count calls make a new FakeImageReading
 * for each row, so that one row's records stay out of the next.
 */
#include "core/recognition/LocalImageAnalysis.h"

#include "core/recognition/PDFPageSource.h"

#include "tests/recognition/ImageAnalysisFakes.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace pelorin {
namespace {

using namespace std::chrono_literals;
using test::engineLine;
using test::FakeImageReading;

constexpr double infinity = std::numeric_limits<double>::infinity();

// A region on a 100 by 50 point page, which the fake rasters show at 10 pixels per point.
ImageRegion region(std::string id, std::int64_t page = 1,
                   std::vector<double> bounds = {10, 10, 30, 30},
                   std::vector<double> pageSize = {100, 50}) {
    ImageRegion made;
    made.id = std::move(id);
    made.page = page;
    // Bounds are left, bottom, right, top in points from the page's bottom left corner, while
    // raster rows count down from the top. The default {10, 10, 30, 30} is therefore 200 by 200
    // pixels, starting at column 100 and row (50 - 30) * 10 = 200.
    made.bounds = std::move(bounds);
    made.pageSize = std::move(pageSize);
    return made;
}

std::vector<std::string> ids(const std::vector<ImageAnalysis>& analyses) {
    std::vector<std::string> found;
    for (const auto& analysis : analyses) {
        found.push_back(analysis.regionID);
    }
    return found;
}

// Malformed numbers are an invalid position; well-formed ones that leave no pixels on the page are
// outside it. The top bound -0.05 becomes row 500.5, and rounding outward gives 500, the first row
// below a 500 pixel raster. An infinite page width counts as outside: 1000 pixels over infinity is
// a scale of 0, which leaves no width.
TEST(LocalImageAnalysis, RefusesRegionsItCannotPlaceAndKeepsNothing) {
    const struct {
        const char* name;
        std::vector<ImageRegion> regions;
        const char* sentence;
    } cases[] = {
        {"1,001 regions, refused before the PDF is opened",
         std::vector<ImageRegion>(1001, region("r", 1, {0, 0, 1, 1})),
         LocalImageAnalysis::tooManyRegions},
        {"page 0", {region("r", 0)}, LocalImageAnalysis::missingPage},
        {"past the last page", {region("r", 3)}, LocalImageAnalysis::missingPage},
        {"three bounds", {region("r", 1, {0, 0, 10})}, LocalImageAnalysis::invalidPosition},
        {"an infinite bound",
         {region("r", 1, {0, 0, infinity, 10})},
         LocalImageAnalysis::invalidPosition},
        {"zero page width",
         {region("r", 1, {0, 0, 10, 10}, {0, 50})},
         LocalImageAnalysis::invalidPosition},
        {"page height not a number",
         {region("r", 1, {0, 0, 10, 10}, {100, std::nan("")})},
         LocalImageAnalysis::invalidPosition},
        {"one page size",
         {region("r", 1, {0, 0, 10, 10}, {100})},
         LocalImageAnalysis::invalidPosition},
        {"wholly right of the page",
         {region("r", 1, {150, 0, 200, 50})},
         LocalImageAnalysis::outsidePage},
        {"wholly below the page",
         {region("r", 1, {0, -40, 10, -0.05})},
         LocalImageAnalysis::outsidePage},
        {"no width", {region("r", 1, {10, 10, 10, 20})}, LocalImageAnalysis::outsidePage},
        {"an infinite page width",
         {region("r", 1, {0, 0, 10, 10}, {infinity, 50})},
         LocalImageAnalysis::outsidePage},
        {"a good region before a bad one",
         {region("good"), region("bad", 0)},
         LocalImageAnalysis::missingPage},
    };
    for (const auto& row : cases) {
        FakeImageReading reading;
        // One bad region ends the whole run: in the last row the good region comes first, yet the
        // caller gets no analysis for it.
        EXPECT_EQ(test::sentenceOf([&] { reading.run(row.regions); }), row.sentence) << row.name;
        // Too many regions are refused without touching the PDF; the other refusals come once it
        // has been opened, a single time.
        EXPECT_EQ(reading.rasters.opened, row.regions.size() > 1000 ? 0 : 1) << row.name;
    }
}

// Goes through analyze with real bytes instead of the fakes. An empty region list is no shortcut
// past opening the file: a readable PDF gives an empty result, and bytes that are no PDF still
// throw.
TEST(LocalImageAnalysis, OpensThePdfEvenWithoutRegions) {
    const auto run = [](const Bytes& pdf) {
        return LocalImageAnalysis::analyze(pdf, {}, false, [] {}, {});
    };
    EXPECT_TRUE(run(test::PdfFixture::untaggedText(1)).empty());
    EXPECT_EQ(test::sentenceOf([&] { run(test::PdfFixture::notPdf()); }),
              "The PDF could not be opened for image review.");
}

TEST(LocalImageAnalysis, ReadsRegionsInOrderRenderingAPageOnceForRegionsInARow) {
    FakeImageReading reading;
    const auto analyses =
        reading.run({region("a", 1), region("b", 1), region("c", 2), region("d", 1)});
    EXPECT_EQ(ids(analyses), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Rendered pages count from 0, region pages from 1. Regions a and b share a raster, c needs
    // page 2, and d renders page 1 again: a raster is reused only by regions that directly follow
    // each other.
    EXPECT_EQ(reading.rasters.rendered, (std::vector<std::size_t>{0, 1, 0}));
    // Each cut-out comes from its own page's raster.
    ASSERT_EQ(reading.recognizer.images.size(), 4u);
    // The fake rasters write the page's index into the third byte of a pixel. These cut-outs are
    // 200 pixels a side and so get no white margin, which would put 255 here.
    EXPECT_EQ(reading.recognizer.images[2].bitmap.rgba[2], 1);
    EXPECT_EQ(reading.recognizer.images[3].bitmap.rgba[2], 0);

    FakeImageReading most;
    // 1,000 regions are the most a run accepts. They share the ID r and still give 1,000 results,
    // so equal IDs are not merged.
    EXPECT_EQ(most.run(std::vector<ImageRegion>(1000, region("r", 1, {0, 0, 1, 1}))).size(), 1000u);
    EXPECT_EQ(most.rasters.rendered.size(), 1u);
}

// In the first row, left 102.5 and top (50 - 20.5) * 10 = 295 round down to 102 and 295, while
// right 201.25 and bottom 397.5 round up to 202 and 398: 100 by 103 pixels. In the last row, 1000
// pixels over 200 points is a scale of 5, so the region covers the whole raster.
TEST(LocalImageAnalysis, CutsTheRegionOutOfThePageRaster) {
    const struct {
        const char* name;
        std::vector<double> bounds;
        std::vector<double> pageSize;
        int left, top, width, height;
    } cases[] = {
        {"rounded outward to whole pixels",
         {10.25, 10.25, 20.125, 20.5},
         {100, 50},
         102,
         295,
         100,
         103},
        {"partly outside, clipped to the page", {-10, 40, 20, 60}, {100, 50}, 0, 0, 200, 100},
        {"scaled by the raster over the region's page size",
         {0, 0, 200, 100},
         {200, 100},
         0,
         0,
         1000,
         500},
    };
    test::FakeRasters rasters;
    test::FakeRasterPages pages(rasters);
    const auto raster = pages.image(0);
    for (const auto& row : cases) {
        const auto cut = LocalImageAnalysis::crop(raster, region("r", 1, row.bounds, row.pageSize));
        EXPECT_EQ(cut.bitmap.width, row.width) << row.name;
        EXPECT_EQ(cut.bitmap.height, row.height) << row.name;
        ASSERT_EQ(cut.bitmap.rgba.size(), 4u * row.width * row.height) << row.name;
        // In the fake raster red follows the column and green the row, both through rasterRed, so
        // the first pixel tells where the cut began.
        EXPECT_EQ(cut.bitmap.rgba[0], test::rasterRed(row.left)) << row.name;
        EXPECT_EQ(cut.bitmap.rgba[1], test::rasterRed(row.top)) << row.name;
        // The resolution is the raster's own, even in the last row, where the region's page size
        // gives 5 pixels per point instead of 10.
        EXPECT_EQ(cut.pixelsPerInch, rasters.pixelsPerInch) << row.name;
    }
}

// A page whose crop box [100 50 400 300] is displayed turned a quarter clockwise, as a 250 by
// 300 point page. In default user space it shows a red rectangle from x 200 to 230 and a blue
// one from 230 to 260, both from y 100 to 140. Turned, page x runs down from the displayed top
// (x 100) and page y runs right from the displayed left (y 50): the pair stands red above blue,
// 50 to 90 points from the left and 140 to 200 points up, where the engine places it.
TEST(LocalImageAnalysis, CutsTheDisplayedPageOfATurnedPageWithAnOffsetCropBox) {
    test::FixtureDocument document;
    document.addPage({"1 0 0 rg 200 100 30 40 re f 0 0 1 rg 230 100 30 40 re f"},
                     document.resources(),
                     "<< /MediaBox [0 0 400 300] /CropBox [100 50 400 300] /Rotate 90 >>");
    PDFPageSource pages(SharedBytes(document.bytes()));
    const auto raster = pages.image(0); // 750 by 900 pixels: 3 per point
    // Region and page size are those of the displayed page, not of the media box. At 3 pixels per
    // point the cut is (90 - 50) * 3 = 120 wide and (200 - 140) * 3 = 180 high, starting (300 -
    // 200) * 3 = 300 rows down.
    const auto cut =
        LocalImageAnalysis::crop(raster, region("r", 1, {50, 140, 90, 200}, {250, 300}));
    ASSERT_EQ(cut.bitmap.width, 120);
    ASSERT_EQ(cut.bitmap.height, 180);
    const auto pixel = [&](int x, int y) {
        const auto at = cut.bitmap.rgba.begin() + 4 * (y * cut.bitmap.width + x);
        return std::vector<int>(at, at + 3);
    };
    // Each colour is 30 points deep, or 90 rows, so red ends at row 89 and blue starts at 90. The
    // samples stay one pixel clear of the edges, where rendering may blend colours.
    for (int x : {1, 60, 118}) {
        EXPECT_EQ(pixel(x, 1), (std::vector<int>{255, 0, 0})) << x;
        EXPECT_EQ(pixel(x, 88), (std::vector<int>{255, 0, 0})) << x;
        EXPECT_EQ(pixel(x, 91), (std::vector<int>{0, 0, 255})) << x;
        EXPECT_EQ(pixel(x, 178), (std::vector<int>{0, 0, 255})) << x;
    }
}

TEST(LocalImageAnalysis, EnlargesSmallCutOutsInAWhiteMarginForTextRecognition) {
    FakeImageReading reading;
    // 30 by 20 pixels: enlarged four times (five would be needed for 100 pixels; four is the
    // most), then 10 white pixels around.
    reading.run({region("small", 1, {10, 30, 13, 32})}, true);
    ASSERT_EQ(reading.recognizer.images.size(), 1u);
    const auto& read = reading.recognizer.images[0];
    EXPECT_EQ(read.bitmap.width, 30 * 4 + 20);
    EXPECT_EQ(read.bitmap.height, 20 * 4 + 20);
    // The resolution grows with the pixels, so the text keeps its real size for the recognizer.
    EXPECT_EQ(read.pixelsPerInch, 4 * reading.rasters.pixelsPerInch);
    const auto red = [&](int x, int y) {
        return read.bitmap.rgba[4 * (y * read.bitmap.width + x)];
    };
    EXPECT_EQ(red(9, 50), 255);  // margin
    EXPECT_EQ(red(10, 10), 100); // first raster column (x 100), four pixels wide
    EXPECT_EQ(red(13, 10), 100);
    EXPECT_EQ(red(14, 10), 101);
    // Raster column 129, the last of the 30, fills columns 126 to 129: pixels are repeated, not
    // blended with their neighbours.
    EXPECT_EQ(red(10 + 4 * 29 + 3, 10), 129);
    EXPECT_EQ(red(10 + 4 * 30, 10), 255); // margin again
    // The classifier sees the cut-out as it is.
    ASSERT_EQ(reading.classifier.images.size(), 1u);
    EXPECT_EQ(reading.classifier.images[0].width, 30);

    FakeImageReading large;
    // 10 points are 100 pixels, so the shorter side is long enough already: no enlargement, and no
    // margin either.
    large.run({region("large", 1, {0, 0, 10, 40})});
    EXPECT_EQ(large.recognizer.images.at(0).bitmap.width, 100);
    EXPECT_EQ(large.recognizer.images.at(0).bitmap.height, 400);
}

TEST(LocalImageAnalysis, KeepsTheLinesThatHoldTextWithTheirConfidenceAsAFraction) {
    FakeImageReading reading;
    std::vector<RecognizedLine> found = {
        engineLine("Harbour map\n", 91.5F), engineLine("  \n", 90), engineLine("", 90),
        engineLine(" North \n\n", 130),     engineLine("x\n", -4),
    };
    reading.recognizer.readings.emplace_back(found);
    const auto analysis = reading.run({region("r")}).at(0);
    // Trailing line feeds all go but spaces stay, and lines of nothing but white space are
    // dropped. Percentages are divided by 100 and held between 0 and 1, so 130 becomes 1 and -4
    // becomes 0.
    EXPECT_EQ(analysis.lines, (std::vector<ImageTextLine>{
                                  {"Harbour map", 0.915F}, {" North ", 1.0F}, {"x", 0.0F}}));

    // Of the first 500 lines the engine reports, those with text; none after them.
    std::vector<RecognizedLine> many(501, engineLine("word\n", 80));
    // The blank line uses up one of the 500 places, which leaves 499. Dropping blank lines before
    // the cut would let the 501st in and give 500.
    many[0] = engineLine("\n", 80);
    reading.recognizer.readings.emplace_back(many);
    EXPECT_EQ(reading.run({region("r")}).at(0).lines.size(), 499u);
}

TEST(LocalImageAnalysis, KeepsTheFirstTenLabelsAboveOneTenthOnlyWhenAskedToClassify) {
    FakeImageReading reading;
    // The threshold itself is excluded, and must be compared as a float: 0.1F is slightly above
    // the double 0.1, so a comparison in double would let at_threshold through.
    reading.classifier.labels = {{"at_threshold", 0.1F}, {"just_above", 0.1001F}, {"low", 0.05F}};
    for (int index = 1; index <= 10; ++index) {
        reading.classifier.labels.push_back({"label_" + std::to_string(index), 0.5F});
    }
    const auto labels = reading.run({region("r")}, true).at(0).labels;
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(labels.front(), (ImageLabel{"just_above", 0.1001F}));
    // Labels keep the classifier's order and are not ranked: just_above and label_1 to label_9
    // fill the ten places, and label_10 drops out although its 0.5 beats the 0.1001 at the front.
    EXPECT_EQ(labels.back().name, "label_9");

    FakeImageReading unasked;
    unasked.classifier.labels = reading.classifier.labels;
    EXPECT_TRUE(unasked.run({region("r")}, false).at(0).labels.empty());
    // The classifier is not even called; discarding its labels afterwards would fail here.
    EXPECT_TRUE(unasked.classifier.images.empty());
}

TEST(LocalImageAnalysis, TriesAnImageThreeTimesPausingHalfASecondBetween) {
    const std::vector<RecognizedLine> lines = {engineLine("Found\n", 90)};
    const struct {
        const char* name;
        // Entries are taken in order: a string makes a try fail with that sentence, a vector is
        // the lines it finds.
        std::vector<test::ScriptedReading> readings;
        int classifierFailures;
        const char* sentence; // nullptr: the run succeeds with `lines`
        // Pauses fall between tries, so three tries have two and none follows the final failure.
        std::size_t pauses;
    } cases[] = {
        {"fail, fail, succeed", {"first", "second", lines}, 0, nullptr, 2},
        {"three failures", {"first", "second", "third", lines}, 0, "third", 2},
        {"the classifier fails once", {lines}, 1, nullptr, 1},
    };
    for (const auto& row : cases) {
        FakeImageReading reading;
        reading.recognizer.readings.assign(row.readings.begin(), row.readings.end());
        reading.classifier.failures = row.classifierFailures;
        if (row.sentence) {
            // The last failure's sentence is the one that surfaces. The unused fourth entry would
            // succeed, and so expose a fourth try.
            EXPECT_EQ(test::sentenceOf([&] { reading.run({region("r")}, true); }), row.sentence)
                << row.name;
        } else {
            EXPECT_EQ(reading.run({region("r")}, true).at(0).lines,
                      (std::vector<ImageTextLine>{{"Found", 0.9F}}))
                << row.name;
        }
        EXPECT_EQ(reading.sleeper.pauses, std::vector<std::chrono::milliseconds>(row.pauses, 500ms))
            << row.name;
    }
}

TEST(LocalImageAnalysis, StopsBeforeTheRegionWhoseCheckThrows) {
    // A type of this test's own, to prove that the check's exception reaches the caller unchanged.
    struct Stopped {};
    FakeImageReading reading;
    int checks = 0;
    std::vector<std::pair<int, int>> progress;
    EXPECT_THROW(reading.run(
                     {region("a"), region("b"), region("c"), region("d")}, false,
                     [&] {
                         if (++checks == 3) {
                             throw Stopped();
                         }
                     },
                     [&](int number, int count) { progress.emplace_back(number, count); }),
                 Stopped);
    // The check comes before the progress report: its third call throws, so {3, 4} is never
    // reported.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}}));
    EXPECT_EQ(reading.recognizer.images.size(), 2u);
}

} // namespace
} // namespace pelorin
