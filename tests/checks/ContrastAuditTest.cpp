/*
 * Runs ContrastAudit::measure from input pages to finished report and checks what is counted,
 * listed or thrown. For real PDFs, onePage or FixtureDocument produces the bytes and measured
 * opens them through ContrastPageSource, so the expectations rest on rendered pixels. Limits,
 * cancellation and failed renders use FakeContrastPages, where lines and bitmaps are set by hand
 * and renders are counted. Page numbers in a report start at 1, while the line indexes in ids and
 * the fake's page keys start at 0.
 */
#include "core/checks/ContrastAudit.h"

#include "core/base/CancellationError.h"
#include "core/pdf/ContrastPageSource.h"
#include "tests/checks/FakeContrastPages.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::ContentStream;
using test::FixtureDocument;
using test::PdfFixture;

// Cancellation callback that lets a measurement run to its end.
const auto never = [] { return false; };

ContrastReport measured(const Bytes& pdf) {
    ContrastPageSource pages{SharedBytes(pdf)};
    return ContrastAudit::measure(pages, never);
}

// One page with a bold Helvetica as /F2 besides /F1, showing what `draw` writes.
Bytes onePage(const std::function<void(ContentStream&)>& draw,
              const FixtureDocument::Rectangle& mediaBox = FixtureDocument::a4(), int rotate = 0) {
    FixtureDocument document;
    ContentStream content;
    draw(content);
    auto page = document.addPage(content, mediaBox);
    // The handle shares the page's dictionary with the document, so these replacements must come
    // before bytes() writes it out.
    page.getKey("/Resources")
        .getKey("/Font")
        .replaceKey("/F2", document.add("<< /Type /Font /Subtype /Type1 /BaseFont "
                                        "/Helvetica-Bold /Encoding /WinAnsiEncoding >>"));
    if (rotate != 0) {
        page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotate));
    }
    return document.bytes();
}

// Channel value 0x77 as a fraction. On white it gives 4.48:1, which passes the 3:1 needed for
// large text and just misses the 4.5:1 for the rest, so the size class alone decides the result.
constexpr double grey77 = 119.0 / 255;

TEST(ContrastAudit, BlackOnWhiteReachesTwentyOne) {
    const auto report = measured(PdfFixture::untaggedText(2));
    EXPECT_EQ(report.measuredLines, 6);
    EXPECT_TRUE(report.issues.empty());
    EXPECT_TRUE(report.pagesWithoutText.empty());
    EXPECT_EQ(report.hiddenLines, 0);
}

TEST(ContrastAudit, GreyTextThresholdsFollowSizeAndWeight) {
    const auto report = measured(onePage([](ContentStream& c) {
        c.fillRgb(grey77, grey77, grey77);
        c.text(72, 780, 12, "Grey body text at twelve points");
        c.text(72, 740, 18, "Grey large text at eighteen points");
        c.text(72, 700, 14, "Grey bold text at fourteen", "F2");
        c.text(72, 660, 13.9, "Grey bold text below fourteen", "F2");
    }));
    EXPECT_EQ(report.measuredLines, 4);
    ASSERT_EQ(report.issues.size(), 2u);
    const auto& body = report.issues[0];
    EXPECT_EQ(body.id, "1:0");
    EXPECT_EQ(body.page, 1);
    EXPECT_EQ(body.text, "Grey body text at twelve points");
    EXPECT_EQ(body.foreground, "#777777");
    EXPECT_EQ(body.background, "#FFFFFF");
    EXPECT_NEAR(body.ratio, 4.48, 0.01);
    EXPECT_EQ(body.required, 4.5);
    EXPECT_FALSE(body.large);
    EXPECT_EQ(body.fills, std::vector<std::string>{"#777777"}) << "the colour the content sets";
    EXPECT_EQ(report.issues[1].id, "1:3");
    EXPECT_FALSE(report.issues[1].large);
}

TEST(ContrastAudit, RedWordAmongBlackOnesDecidesTheLine) {
    const auto report = measured(onePage([](ContentStream& c) {
        // The three pieces share the baseline y = 780 and are read as one line, which is why a
        // single issue is expected. Black reaches 21:1 and red only about 4:1, so the weakest word
        // sets the foreground, while fills still names both colours.
        c.fillGray(0).text(72, 780, 12, "These words are black and");
        c.fillRgb(1, 0, 0).text(230, 780, 12, "warning");
        c.fillGray(0).text(280, 780, 12, "is red");
    }));
    ASSERT_EQ(report.issues.size(), 1u);
    EXPECT_EQ(report.issues[0].foreground, "#FF0000");
    EXPECT_NEAR(report.issues[0].ratio, 4.0, 0.01);
    EXPECT_EQ(report.issues[0].fills, (std::vector<std::string>{"#000000", "#FF0000"}));
}

TEST(ContrastAudit, WhiteOnWhiteIsHiddenAndBlankPagesAreListed) {
    FixtureDocument document;
    ContentStream blank;
    // The empty page comes first so that the hidden line sits on page 2, which shows that its id
    // and page follow the real page number.
    document.addPage(blank);
    ContentStream hidden;
    hidden.fillGray(1).text(72, 780, 12, "Invisible words on white");
    hidden.fillGray(0).text(72, 700, 12, "Visible words");
    document.addPage(hidden);
    const auto report = measured(document.bytes());
    EXPECT_EQ(report.pagesWithoutText, std::vector<std::int64_t>{1});
    EXPECT_EQ(report.hiddenLines, 1);
    EXPECT_EQ(report.measuredLines, 1);
    ASSERT_EQ(report.hiddenItems.size(), 1u);
    EXPECT_EQ(report.hiddenItems[0].id, "2:0");
    EXPECT_EQ(report.hiddenItems[0].page, 2);
    EXPECT_EQ(report.hiddenItems[0].text, "Invisible words on white");
}

TEST(ContrastAudit, RotatedPageLinesLandOnTheirPixels) {
    // Each colour checks the position mapping: a box placed on the wrong pixels would see plain
    // white or another line's colour, and the measured, failing and hidden counts would no longer
    // be 2, 1 and 1.
    for (const int rotate : {90, 180, 270}) {
        const auto report = measured(onePage(
            [](ContentStream& c) {
                c.fillGray(0).text(72, 780, 12, "Black line");
                c.fillRgb(1, 0, 0).text(72, 600, 12, "Red line");
                c.fillGray(1).text(72, 400, 12, "White line");
            },
            FixtureDocument::a4(), rotate));
        EXPECT_EQ(report.measuredLines, 2) << rotate;
        ASSERT_EQ(report.issues.size(), 1u) << rotate;
        EXPECT_EQ(report.issues[0].foreground, "#FF0000") << rotate;
        EXPECT_EQ(report.hiddenLines, 1) << rotate;
    }
}

TEST(ContrastAudit, OversizedPageFailsOnlyWhenItHasText) {
    // At 15,000 points wide the page is too large to be given a render scale. That matters only
    // when there is text to measure, so the blank one is still reported as a page without text.
    const FixtureDocument::Rectangle wide{0, 0, 15'000, 800};
    const auto withText = onePage([](ContentStream& c) { c.text(72, 400, 12, "Wide"); }, wide);
    EXPECT_EQ(test::sentenceOf([&] { measured(withText); }), ContrastAudit::unrenderableMessage);
    const auto blank = measured(onePage([](ContentStream&) {}, wide));
    EXPECT_EQ(blank.pagesWithoutText, std::vector<std::int64_t>{1});
}

TEST(ContrastAudit, CraftedTextPositionsNeverReadOutsideThePage) {
    const auto report = measured(onePage([](ContentStream& c) {
        c.fillGray(0).text(72, 780, 12, "Ordinary line");
        c.text(10'000'000, -10'000'000, 12, "Far off the page");
        c.text(-500, 400, 100'000'000, "Enormous");
        c.text(72, 700, 0.0001, "Tiny");
    }));
    // Only the ordinary line is certain to be measured. The others may be dropped or clamped to
    // the page, so the count has just a lower bound.
    EXPECT_GE(report.measuredLines, 1);
    EXPECT_TRUE(report.issues.empty());
}

TEST(ContrastAudit, UnreadableBytesFailWithTheSentence) {
    EXPECT_EQ(test::sentenceOf([] { measured(PdfFixture::notPdf()); }),
              ContrastAudit::unreadableMessage);
}

// A page of `count` lines over one black block, and the lines all hidden or all measured.
test::FakeContrastPages linesOverBlock(std::size_t pages, std::size_t count, bool hidden) {
    test::FakeContrastPages fake;
    // Each line's box covers the whole 10 x 10 bitmap. With the block there are black pixels on a
    // white edge, and without it a single colour, which reads as hidden.
    auto bitmap = test::whiteBitmap(10, 10);
    if (!hidden) {
        test::paint(bitmap, 2, 8, 2, 8, 0);
    }
    for (std::size_t page = 0; page < pages; ++page) {
        fake.pageLines.emplace_back(count, ContrastLine{"line", {0, 0, 10, 10}, 12, false});
        fake.bitmaps[page] = bitmap;
    }
    return fake;
}

TEST(ContrastAudit, LineLimitsStopMeasuringAndListing) {
    // One line more than the list holds: the count goes on to 2,001, but the items stop at 2,000,
    // the last having index 1999.
    auto hidden = linesOverBlock(1, 2'001, true);
    const auto hiddenReport = ContrastAudit::measure(hidden, never);
    EXPECT_EQ(hiddenReport.hiddenLines, 2'001);
    EXPECT_EQ(hiddenReport.hiddenItems.size(), 2'000u);
    EXPECT_EQ(hiddenReport.hiddenItems.back().id, "1:1999");

    auto many = linesOverBlock(3, 100'000, false);
    const auto report = ContrastAudit::measure(many, never);
    EXPECT_EQ(report.measuredLines, ContrastAudit::lineLimit);
    EXPECT_TRUE(report.truncated);
    EXPECT_EQ(many.renders, 2) << "the third page is never rendered";
}

TEST(ContrastAudit, CancellationAndRenderFailuresLeaveNoReport) {
    auto pages = linesOverBlock(2, 1, false);
    int asked = 0;
    // The callback cancels on its second call. Finding `asked` still at 2 proves that it is not
    // asked again after it has said yes.
    EXPECT_THROW(ContrastAudit::measure(pages, [&] { return ++asked == 2; }), CancellationError);
    EXPECT_EQ(asked, 2);
    EXPECT_THROW(ContrastAudit::measure(pages, [] { return true; }), CancellationError);

    // Page index 1 now has no bitmap, so its render fails. The first page can still be measured,
    // yet the call throws instead of returning a partial report.
    pages.bitmaps.erase(1);
    EXPECT_EQ(test::sentenceOf([&] { ContrastAudit::measure(pages, never); }),
              ContrastAudit::unrenderableMessage);
}

TEST(ContrastAudit, ObjectReplacementOnlyLinesAreNotText) {
    test::FakeContrastPages fake;
    // The bytes are U+FFFC in UTF-8, the character that stands in for an embedded object. With
    // only those and spaces the page has no text, and it is not rendered, so no bitmap is needed
    // here.
    fake.pageLines = {{{"\xEF\xBF\xBC  \xEF\xBF\xBC", {0, 0, 10, 10}, 12, false}}};
    const auto report = ContrastAudit::measure(fake, never);
    EXPECT_EQ(report.pagesWithoutText, std::vector<std::int64_t>{1});
    EXPECT_EQ(fake.renders, 0);
}

} // namespace
} // namespace pelorin
