#include "core/pdf/PageTextSource.h"

#include "core/pdf/PDFDocument.h"
#include "core/pdf/TagOrder.h"
#include "core/structure/ReadingGeometry.h"

#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

// Helvetica's metrics, for the expected boxes: ascent and descent in ems.
constexpr double ascent = 0.718;
constexpr double descent = -0.207;

PageTextSource sourceOf(const SharedBytes& bytes, std::size_t page) {
    PDFDocument document(bytes);
    return PageTextSource::read(document, page, TagOrder::read(document));
}

// The one rectangle of a word that occurs once on the page.
PageRectangle wordRect(const PageTextSource& source, std::u16string_view word) {
    const std::optional<TextRange> range = ReadingGeometry::uniqueRange(word, source.text());
    EXPECT_TRUE(range);
    if (!range)
        return {};
    const std::vector<PageRectangle> rects = source.rects(*range);
    EXPECT_EQ(rects.size(), 1u);
    return rects.empty() ? PageRectangle{} : rects.front();
}

void expectNear(const PageRectangle& actual, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(actual.minX(), x0, 1);
    EXPECT_NEAR(actual.minY(), y0, 1);
    EXPECT_NEAR(actual.maxX(), x1, 1);
    EXPECT_NEAR(actual.maxY(), y1, 1);
}

// A page with a plain line, then a line whose first character is a replacement text outside
// the Basic Multilingual Plane (U+1F600, two UTF-16 code units).
SharedBytes plainAndWide() {
    test::FixtureDocument pdf;
    pdf.addPage({"BT /F1 12 Tf 72 700 Td (Hello there) Tj ET",
                 "BT /F1 12 Tf 72 680 Td /Span << /ActualText <FEFFD83DDE00> >> BDC (X) Tj EMC "
                 "( world) Tj ET"},
                pdf.resources());
    return SharedBytes(pdf.bytes());
}

TEST(PageTextSource, locatesAUniqueWordWithinAPointOnPlainRotatedAndCroppedPages) {
    // "there" after "Hello " (H 722, e 556, l 222, l 222, o 556, space 278 thousandths).
    const PageTextSource plain = sourceOf(plainAndWide(), 0);
    expectNear(wordRect(plain, u"there"), 72 + 2.556 * 12, 700 + descent * 12,
               72 + (2.556 + 2.224) * 12, 700 + ascent * 12);

    // Boxes stay in default user space: /Rotate 90 is the viewer's business.
    const SharedBytes geometry(test::PdfFixture::pageGeometry());
    const PageTextSource rotated = sourceOf(geometry, 0);
    expectNear(wordRect(rotated, u"page"), 72 + 3.780 * 18, 780 + descent * 18,
               72 + (3.780 + 2.224) * 18, 780 + ascent * 18);

    // The crop box moves what is shown, not where the text lies.
    const PageTextSource offset = sourceOf(geometry, 1);
    expectNear(wordRect(offset, u"page"), 150 + 2.946 * 18, 880 + descent * 18,
               150 + (2.946 + 2.224) * 18, 880 + ascent * 18);
}

TEST(PageTextSource, countsACharacterOutsideTheBasicPlaneAsTwoUnits) {
    const PageTextSource source = sourceOf(plainAndWide(), 0);
    EXPECT_EQ(source.text(), u"Hello there\n\U0001F600 world");
    // "Hello there", a line feed, then two code units before the space.
    EXPECT_EQ(source.text().find(u"world"), 11u + 1 + 2 + 1);
    ASSERT_EQ(source.lines().size(), 2u);
    EXPECT_EQ(source.lines()[1].start, 12);
    EXPECT_EQ(source.lines()[1].length, 2 + 6);
    // Both units of the wide character have its box; "world" keeps its own place.
    EXPECT_EQ(source.box(12), source.box(13));
    expectNear(wordRect(source, u"world"), 72 + (0.667 + 0.278) * 12, 680 + descent * 12,
               72 + (0.667 + 0.278 + 2.389) * 12, 680 + ascent * 12);
}

TEST(PageTextSource, givesOneRectanglePerLineAndNothingOutsideTheText) {
    const PageTextSource source = sourceOf(plainAndWide(), 0);
    // From "there" into the second line: one rectangle on each line.
    const std::vector<PageRectangle> across = source.rects({6, 12});
    ASSERT_EQ(across.size(), 2u);
    EXPECT_GT(across[0].minY(), across[1].maxY() - 5);

    EXPECT_TRUE(source.rects({100, 5}).empty());
    EXPECT_TRUE(source.rects({-10, 5}).empty());
    EXPECT_TRUE(source.rects({11, 1}).empty()) << "the line feed has no box";
    EXPECT_FALSE(source.box(-1));
    EXPECT_FALSE(source.box(static_cast<std::int64_t>(source.text().size())));
    // A point on the "t" of "there", and one between the lines.
    EXPECT_EQ(source.offsetAt(72 + 2.7 * 12, 703), 6);
    EXPECT_EQ(source.offsetAt(80, 693), std::nullopt);

    const PageTextSource empty;
    EXPECT_TRUE(empty.text().empty());
    EXPECT_TRUE(empty.rects({0, 3}).empty());
}

} // namespace
} // namespace pelorin
