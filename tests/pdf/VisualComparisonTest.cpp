/*
 * Checks the comparison of two PDFs by their rendered pages, from generated documents through to
 * status, per-page counts, hashes and the preview picture. Helpers build documents that differ in
 * one known respect, such as a word, a page box or an annotation, so a reported change can be
 * traced to it. The comparison also takes a callback, which the tests use to count its checks and
 * to cancel it by throwing. Page numbers in results and previews start at 1, while the vector of
 * pages is indexed from 0.
 */
#include "core/evidence/VisualComparison.h"

#include "core/base/CancellationError.h"
#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/pdf/AppearancePageSource.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageRenderer.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

namespace pelorin {
namespace {

// Passed as the cancellation check when a test wants the comparison to run to its end.
const auto never = [] {};

// One page of text per entry; `dictionary` gives each page's box and rotation.
SharedBytes textPages(const std::vector<std::string>& words,
                      const std::string& dictionary = "<< /MediaBox [0 0 300 200] >>") {
    // Each word goes unescaped into a PDF string literal, so a backslash or an unbalanced
    // parenthesis would break the page content.
    test::FixtureDocument pdf;
    for (const std::string& word : words)
        pdf.addPage({"BT /F1 18 Tf 20 100 Td (" + word + ") Tj ET"}, pdf.resources(), dictionary);
    return SharedBytes(pdf.bytes());
}

// One page with a blue square annotation that is shown (/F 4) or hidden (/F 2).
SharedBytes annotated(int flags) {
    // The text matches what textPages({"Same"}) draws, and the square covers 10 to 30 in both
    // directions, below the baseline at 100. A difference between the two documents can thus come
    // only from the annotation.
    test::FixtureDocument pdf;
    auto appearance = pdf.addStream("0 0 1 rg 0 0 20 20 re f",
                                    "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>");
    auto annotation = pdf.add("<< /Type /Annot /Subtype /Square /Rect [10 10 30 30] /F " +
                              std::to_string(flags) + " >>");
    annotation.replaceKey("/AP", QPDFObjectHandle::parse("<< >>"));
    // The appearance is put in as an object because a stream has to be referenced indirectly and
    // cannot be written inline in the parsed dictionary.
    annotation.getKey("/AP").replaceKey("/N", appearance);
    auto page = pdf.addPage({"BT /F1 18 Tf 20 100 Td (Same) Tj ET"}, pdf.resources(),
                            "<< /MediaBox [0 0 300 200] >>");
    auto annots = QPDFObjectHandle::newArray();
    annots.appendItem(annotation);
    page.replaceKey("/Annots", annots);
    return SharedBytes(pdf.bytes());
}

// Uses a new page source for each comparison, so nothing rendered for one call is carried into the
// next.
AppearanceComparison compared(const SharedBytes& source, const SharedBytes& output) {
    AppearancePageSource pages;
    return VisualComparison::compare(pages, source, output, never);
}

const std::vector<std::string> fivePages = {"One", "Two", "Three", "Four", "Five"};

TEST(VisualComparison, IdenticalBytesRenderIdentically) {
    const SharedBytes bytes = textPages(fivePages);
    const AppearanceComparison comparison = compared(bytes, bytes);
    EXPECT_EQ(comparison.status, "identical");
    EXPECT_EQ(comparison.detail, VisualComparison::scope);
    ASSERT_EQ(comparison.pages.size(), 5u);
    for (const PageAppearanceChange& page : comparison.pages) {
        EXPECT_EQ(page.changedPixels, 0);
        EXPECT_FALSE(page.geometryChanged);
        EXPECT_EQ(page.totalPixels, 600 * 400); // 300 x 200 points at 2 pixels per point
    }
    EXPECT_TRUE(comparison.changedPages().empty());
    EXPECT_EQ(comparison.sourceSHA256, sha256(bytes.view()));
    EXPECT_EQ(comparison.sourceSHA256, comparison.outputSHA256);
}

TEST(VisualComparison, OneChangedWordOnPageThree) {
    std::vector<std::string> changed = fivePages;
    // Index 2 is the third page, which the result reports as page 3.
    changed[2] = "Thre3";
    const AppearanceComparison comparison = compared(textPages(fivePages), textPages(changed));
    EXPECT_EQ(comparison.status, "changed");
    EXPECT_EQ(comparison.changedPages(), std::vector<std::int64_t>{3});
    const PageAppearanceChange& page = comparison.pages[2];
    EXPECT_GT(page.changedPixels, 0);
    // One changed letter must stay under one percent of the page: fewer than 2,400 of its 240,000
    // pixels.
    EXPECT_LT(page.changedPixels * 100, page.totalPixels);
    EXPECT_FALSE(page.geometryChanged);
}

TEST(VisualComparison, GeometryChanges) {
    struct Case {
        const char* name;
        std::string source;
        std::string output;
        bool pixelsCompared;
        bool geometryChanged;
    };
    // Pixels can be compared only where both renderings have the same size. Turning 300 by 200
    // gives 400 by 600 pixels against 600 by 400, but a turned square keeps its size, and so does
    // the moved crop box, 280 by 180 points on both sides. Those two still count as geometry
    // changes. A rotation of -90 is the same as 270, since 360 is added, and changes nothing.
    const Case cases[] = {
        {"wide page turned", "<< /MediaBox [0 0 300 200] >>",
         "<< /MediaBox [0 0 300 200] /Rotate 90 >>", false, true},
        {"square page turned", "<< /MediaBox [0 0 200 200] >>",
         "<< /MediaBox [0 0 200 200] /Rotate 90 >>", true, true},
        {"-90 equals 270", "<< /MediaBox [0 0 300 200] /Rotate -90 >>",
         "<< /MediaBox [0 0 300 200] /Rotate 270 >>", true, false},
        {"crop box moved one point", "<< /MediaBox [0 0 300 200] /CropBox [0 0 280 180] >>",
         "<< /MediaBox [0 0 300 200] /CropBox [1 0 281 180] >>", true, true},
    };
    for (const Case& c : cases) {
        const AppearanceComparison comparison =
            compared(textPages({"Word"}, c.source), textPages({"Word"}, c.output));
        ASSERT_EQ(comparison.pages.size(), 1u) << c.name;
        const PageAppearanceChange& page = comparison.pages[0];
        EXPECT_EQ(page.geometryChanged, c.geometryChanged) << c.name;
        // Without a pixel comparison the whole page counts as changed; both orientations have
        // 240,000 pixels.
        if (c.pixelsCompared)
            EXPECT_LT(page.changedPixels, page.totalPixels) << c.name;
        else
            EXPECT_EQ(page.changedPixels, 600 * 400) << c.name; // the larger count
    }
}

TEST(VisualComparison, UnavailableWithoutComparablePageCounts) {
    const SharedBytes two = textPages({"A", "B"});
    // Equal page counts are not enough: 1001 pages on both sides still give no comparison.
    const std::vector<std::string> many(1001, "P");
    const SharedBytes notPdf(byteView("not a PDF"));
    int calls = 0;
    const auto counting = [&] { ++calls; };
    AppearancePageSource pages;
    for (const auto& [source, output] :
         {std::pair{two, textPages({"A"})}, std::pair{notPdf, two}, std::pair{two, notPdf},
          std::pair{textPages(many), textPages(many)}}) {
        const AppearanceComparison comparison =
            VisualComparison::compare(pages, source, output, counting);
        EXPECT_EQ(comparison.status, "unavailable");
        EXPECT_EQ(comparison.detail, "Page counts differ or the PDF could not be rendered.");
        EXPECT_TRUE(comparison.pages.empty());
        // The output's hash is filled in even when nothing could be compared, also for bytes that
        // are not a PDF.
        EXPECT_EQ(comparison.outputSHA256, sha256(output.view()));
    }
    // The comparison is given up before its first cancellation check, in all four cases.
    EXPECT_EQ(calls, 0);
}

TEST(VisualComparison, RefusesOversizedPagesAndStopsOnCancellation) {
    // An oversized page throws, unlike the cases above, which return an "unavailable" result. The
    // file is compared with itself, so no difference between the inputs can be the reason.
    const SharedBytes huge = textPages({"Big"}, "<< /MediaBox [0 0 14401 200] >>");
    try {
        compared(huge, huge);
        ADD_FAILURE() << "compared an oversized page";
    } catch (const LocalError& error) {
        EXPECT_EQ(error.sentence(), "A page exceeds the visual comparison size limit.");
    }
    const SharedBytes bytes = textPages(fivePages);
    AppearancePageSource pages;
    int calls = 0;
    EXPECT_THROW(VisualComparison::compare(pages, bytes, bytes,
                                           [&] {
                                               // The sixth check comes when all five pages are
                                               // done, so even then a cancellation ends in the
                                               // exception and not in a result.
                                               if (++calls == 6)
                                                   throw CancellationError();
                                           }),
                 CancellationError);
    EXPECT_EQ(calls, 6); // before each of the five pages and once after the last
}

TEST(VisualComparison, DrawsVisibleAnnotationsOnly) {
    // A hidden annotation must look the same as a page without one, and a visible one must not.
    // Comparing the visible one with itself shows that the change comes from the square and not
    // from unstable drawing.
    EXPECT_EQ(compared(annotated(2), textPages({"Same"})).status, "identical");
    EXPECT_EQ(compared(annotated(4), textPages({"Same"})).status, "changed");
    EXPECT_EQ(compared(annotated(4), annotated(4)).status, "identical");
}

// Reads the PNG with libpng's simplified interface, whose order matters: the version is set before
// the header is read, and the wanted format after it, because reading the header fills in the
// file's own format. The buffer size then depends on both. Four bytes a pixel, top row first.
std::vector<std::uint8_t> decodedPng(const Bytes& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_NE(png_image_begin_read_from_memory(&image, png.data(), png.size()), 0);
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    EXPECT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
    return pixels;
}

TEST(VisualComparison, PreviewColoursChangedAndUnchangedPixels) {
    // A picture two pixels wide and one high. Clearing three bytes blackens the first pixel and
    // leaves its alpha at 255.
    AppearanceRaster white{std::vector<std::uint8_t>(2 * 4, 255), 2, 1, {0, 0, 1, 1}, 0};
    AppearanceRaster black = white;
    std::fill(black.rgba.begin(), black.rgba.begin() + 3, 0);
    const auto picture = VisualComparison::difference(black, white, 1, true).picture;
    ASSERT_TRUE(picture);
    // The first pixel differs and gets the marking colour; the second is white in both and turns
    // light grey. Where black is unchanged, as in the next check, it becomes 180 grey, so the page
    // stays readable but pale.
    EXPECT_EQ(picture->rgba, (std::vector<std::uint8_t>{178, 20, 120, 255, 243, 243, 243, 255}));
    EXPECT_EQ(VisualComparison::difference(black, black, 1, true).picture->rgba,
              (std::vector<std::uint8_t>{180, 180, 180, 255, 243, 243, 243, 255}));

    std::vector<std::string> changed = fivePages;
    changed[2] = "Thre3";
    AppearancePageSource pages;
    const auto png = VisualComparison::preview(pages, textPages(fivePages), textPages(changed), 3);
    ASSERT_TRUE(png);
    const auto pixels = decodedPng(*png);
    ASSERT_EQ(pixels.size(), 600u * 400 * 4);
    // The top left corner is blank paper in both documents, hence the grey of unchanged white.
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4),
              (std::vector<std::uint8_t>{243, 243, 243, 255}));
    bool magenta = false;
    // Steps by whole pixels of four bytes; one pixel in the marking colour is enough.
    for (std::size_t at = 0; at < pixels.size(); at += 4)
        magenta = magenta || (pixels[at] == 178 && pixels[at + 1] == 20 && pixels[at + 2] == 120);
    EXPECT_TRUE(magenta);
}

TEST(VisualComparison, PreviewNeedsThePageInBothAndTheSameSize) {
    AppearancePageSource pages;
    const SharedBytes two = textPages({"A", "B"});
    // The numbers just outside the valid range of 1 to 2.
    for (const std::int64_t page : {0, 3}) {
        try {
            VisualComparison::preview(pages, two, two, page);
            ADD_FAILURE() << "preview of page " << page;
        } catch (const LocalError& error) {
            EXPECT_EQ(error.sentence(), "Choose a page present in both PDFs.");
        }
    }
    // Page 1 exists in both, but 600 by 400 pixels cannot be laid over 400 by 600, so the preview
    // is empty and nothing is thrown.
    EXPECT_FALSE(VisualComparison::preview(
        pages, textPages({"W"}), textPages({"W"}, "<< /MediaBox [0 0 300 200] /Rotate 90 >>"), 1));
}

} // namespace
} // namespace pelorin
