/*
 * Checks how text is read back from small generated PDFs: as lines with boxes and styled spans, as
 * one string for the whole page, and as the text inside a rectangle. One three-line page serves
 * all the tests, so a change to its strings, sizes or positions alters expected values in each.
 * Whole-page text joins lines with line feeds, while rectangle text joins them with spaces.
 */
#include "core/pdf/PageText.h"

#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageTextIndex.h"

#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <limits>

namespace pelorin {
namespace {

// A heading (24 pt Helvetica-Bold, red), a body line of regular 12 pt black text that ends in
// a bold word, and a grey note at the foot (10 pt, in a font whose descriptor says weight 700).
SharedBytes styledPage() {
    test::FixtureDocument pdf;
    auto resources = pdf.resources();
    auto fonts = resources.getKey("/Font");
    // The handle refers to the dictionary inside resources, so fonts added here reach the page
    // without being stored back.
    fonts.replaceKey("/F2", pdf.addFont("Helvetica-Bold"));
    // Nothing in the font's name says bold, which leaves the descriptor's weight to show it.
    auto weighted = pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /NoteFace "
                            "/FirstChar 32 /LastChar 126 /Encoding /WinAnsiEncoding >>");
    weighted.replaceKey("/FontDescriptor",
                        pdf.add("<< /Type /FontDescriptor /FontName /NoteFace /Flags 32 "
                                "/FontBBox [0 -200 1000 800] /ItalicAngle 0 /Ascent 800 "
                                "/Descent -200 /CapHeight 700 /StemV 80 /FontWeight 700 >>"));
    fonts.replaceKey("/F3", weighted);
    pdf.addPage({"BT 1 0 0 rg /F2 24 Tf 72 700 Td (Big heading) Tj ET",
                 "BT 0 g /F1 12 Tf 72 650 Td (Body text and ) Tj /F2 12 Tf (bold) Tj ET",
                 "BT 0.5 g /F3 10 Tf 72 100 Td (Note) Tj ET"},
                resources);
    return SharedBytes(pdf.bytes());
}

TEST(PageText, readsLinesWithTheirLookInDrawingOrder) {
    PDFDocument document(styledPage());
    const auto lines = PageText::lines(document, 0);
    ASSERT_EQ(lines.size(), 3u);

    EXPECT_EQ(lines[0].text, "Big heading");
    ASSERT_EQ(lines[0].spans.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].spans[0].fontSize, 24);
    EXPECT_TRUE(lines[0].spans[0].bold);
    EXPECT_EQ(lines[0].spans[0].fill, "#FF0000");
    EXPECT_FALSE(lines[0].spans[0].invisible);
    EXPECT_NEAR(lines[0].box.x0, 72, 0.01);
    EXPECT_LT(lines[0].box.y0, 700);
    // The baseline is at 700, so the box must reach below it and more than half the font size
    // above it, past 712.
    EXPECT_GT(lines[0].box.y1, 700 + 0.5 * 24);
    EXPECT_GT(lines[0].box.x1, 72 + 5 * 24);

    EXPECT_EQ(lines[1].text, "Body text and bold");
    ASSERT_EQ(lines[1].spans.size(), 2u);
    // Span offsets index the line's own text, with end one past the last character.
    EXPECT_EQ(lines[1].text.substr(lines[1].spans[1].begin,
                                   lines[1].spans[1].end - lines[1].spans[1].begin),
              "bold");
    EXPECT_FALSE(lines[1].spans[0].bold);
    EXPECT_TRUE(lines[1].spans[1].bold);
    EXPECT_DOUBLE_EQ(lines[1].spans[0].fontSize, 12);
    EXPECT_EQ(lines[1].spans[0].fill, "#000000");
    // PDF y coordinates grow upwards, so the lower line's top edge lies under the heading's bottom
    // edge.
    EXPECT_LT(lines[1].box.y1, lines[0].box.y0);

    EXPECT_EQ(lines[2].text, "Note");
    EXPECT_TRUE(lines[2].spans[0].bold);
    // Half grey is 0.5 * 255 = 127.5, which rounds up to 128, hex 80.
    EXPECT_EQ(lines[2].spans[0].fill, "#808080");

    EXPECT_EQ(PageText::lines(document, 0), lines);
}

TEST(PageText, readsTheWholePageAsItsLinesUntrimmed) {
    PDFDocument document(styledPage());
    EXPECT_EQ(PageText::whole(document, 0), "Big heading\nBody text and bold\nNote");

    test::FixtureDocument pdf;
    // Leading and trailing spaces must survive, and text in rendering mode 3, which paints
    // nothing, still counts as text.
    pdf.addPage({"BT /F1 12 Tf 72 700 Td (  Spaced  ) Tj ET", "BT 3 Tr /F1 12 Tf 72 650 Td "
                                                              "(Invisible) Tj ET"},
                pdf.resources());
    pdf.addPage({""}, pdf.resources());
    PDFDocument spaced(SharedBytes(pdf.bytes()));
    EXPECT_EQ(PageText::whole(spaced, 0), "  Spaced  \nInvisible");
    EXPECT_EQ(PageText::whole(spaced, 1), "");
}

TEST(PageText, readsTheTextWhoseCentresLieInARectangle) {
    PDFDocument document(styledPage());
    const PageTextIndex index(ContentCollector::collect(document, 0));
    EXPECT_EQ(index.inRectangle({60, 640, 400, 665}), "Body text and bold");
    EXPECT_EQ(index.inRectangle({60, 90, 600, 740}), "Big heading Body text and bold Note");
    // Only the first word's letters have their centres inside.
    EXPECT_EQ(index.inRectangle({60, 640, 100, 665}), "Body");
    EXPECT_EQ(index.inRectangle({300, 300, 400, 400}), "");
    const double infinity = std::numeric_limits<double>::infinity();
    // Infinite x bounds select by height alone: 640 to 665 takes in the line on baseline 650 and
    // no other.
    EXPECT_EQ(index.inRectangle({-infinity, 640, infinity, 665}), "Body text and bold");
    // Comparisons with NaN are false, so no centre can count as inside.
    EXPECT_EQ(index.inRectangle({60, std::numeric_limits<double>::quiet_NaN(), 400, 665}), "");
}

} // namespace
} // namespace pelorin
