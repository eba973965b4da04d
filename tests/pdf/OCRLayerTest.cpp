/*
 * Tests the invisible text layer that OCRLayer::make builds from a source PDF and a transcript of
 * its pages. The helpers make blank source pages, reviewed lines and a transcript bound to the
 * source by its hash; the layer is then opened as a PDF of its own and its text read back through
 * PageText. The first tests check text, position and page size of layers that succeed. The
 * parameterised test starts from a transcript that would succeed, spoils one thing and expects one
 * exact sentence.
 */
#include "core/pdf/OCRLayer.h"

#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/model/LocalTranscript.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageFrame.h"
#include "core/pdf/PageText.h"

#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin {
namespace {

// A source of blank pages with these page dictionaries.
SharedBytes sourceOf(const std::vector<std::string>& pageDictionaries) {
    test::FixtureDocument pdf;
    for (const auto& dictionary : pageDictionaries) {
        pdf.addPage({""}, pdf.resources(), dictionary);
    }
    return SharedBytes(pdf.bytes());
}

// Position and size are fractions of the displayed page, with y measured up from its bottom edge.
// A line without the reviewed flag makes OCRLayer::make throw, so the flag is set here for all
// tests.
OCRLine reviewed(const std::string& text, double x, double y, double width = 0.4,
                 double height = 0.05) {
    auto line = OCRLine::make(text, x, y, width, height, 0.9f);
    line.reviewed = true;
    return line;
}

// Transcript pages count from 1, while PageText and PageFrame count from 0.
TranscriptPage recognised(std::int64_t page, std::vector<OCRLine> lines) {
    return TranscriptPage::make(page, "", TranscriptPage::recognisedMethod, 0.9f, std::move(lines));
}

// The hash must be that of the very bytes later passed to OCRLayer::make; with another hash the
// transcript is refused as stale.
LocalTranscript transcriptOf(const SharedBytes& source, std::vector<TranscriptPage> pages) {
    return LocalTranscript::make(sha256(source.view()), std::move(pages));
}

// Takes the page counted from 0 and also checks that the first span of each line is invisible, so
// every test reading through here covers that too.
std::vector<std::string> layerLines(const Bytes& layer, std::size_t page) {
    PDFDocument document{SharedBytes(layer)};
    std::vector<std::string> texts;
    for (const auto& line : PageText::lines(document, page)) {
        EXPECT_TRUE(line.spans.at(0).invisible);
        texts.push_back(line.text);
    }
    return texts;
}

TEST(OCRLayer, writesEveryScriptSoThatItReadsBackExactly) {
    const auto source = sourceOf({"<< /MediaBox [0 0 612 792] >>"});
    // The comparison is exact, so the combining accents must not come back as composed letters,
    // the right-to-left text must keep its logical order, and the family emoji must keep its
    // zero-width joiners.
    const std::vector<std::string> texts{
        "Invoice 2024 total: 1,234.50", "Cafe\u0301 de\u0301ja\u0300 vu", "東京都の天気",
        "مرحبا بالعالم", "Party \U0001F389 \U0001F468\u200D\U0001F469\u200D\U0001F467"};
    std::vector<OCRLine> lines;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Each line starts 0.1 below the one before, from 0.9 down to 0.5, and is 0.05 high. The
        // boxes therefore never overlap, and reading from top to bottom gives the order of the
        // list.
        lines.push_back(reviewed(texts[i], 0.1, 0.9 - 0.1 * static_cast<double>(i)));
    }
    const auto layer = OCRLayer::make(source.view(), transcriptOf(source, {recognised(1, lines)}));
    auto read = layerLines(layer, 0);
    // Space at the ends of a line read back is not part of the promise; everything between must
    // match.
    for (auto& text : read) {
        text = Text::trim(text);
    }
    EXPECT_EQ(read, texts);
}

TEST(OCRLayer, placesLinesInTheirBoxesOnAPageOfTheDisplayedSize) {
    const auto source = sourceOf({"<< /MediaBox [0 0 600 800] /Rotate 90 >>"});
    const auto layer = OCRLayer::make(
        source.view(),
        transcriptOf(source, {recognised(1, {reviewed("Side", 0.5, 0.5, 0.25, 0.1)})}));
    PDFDocument document{SharedBytes(layer)};
    const auto frame = PageFrame::of(document, 0);
    // The layer's page has the size as displayed: the quarter turn swaps 600 by 800 into 800 by
    // 600.
    EXPECT_EQ(frame.displayWidth(), 800);
    EXPECT_EQ(frame.displayHeight(), 600);
    const auto lines = PageText::lines(document, 0);
    ASSERT_EQ(lines.size(), 1u);
    // The fractions apply to the displayed size: x runs from 0.5 * 800 = 400 to 0.75 * 800 = 600,
    // and y from 0.5 * 600 = 300 to 0.6 * 600 = 360.
    EXPECT_NEAR(lines[0].box.x0, 400, 0.01);
    EXPECT_NEAR(lines[0].box.x1, 600, 0.01);
    EXPECT_NEAR(lines[0].box.y0, 300, 0.01);
    EXPECT_NEAR(lines[0].box.y1, 360, 0.01);
}

TEST(OCRLayer, keepsTwoBoxesOnOneBaselineAsTwoWords) {
    const auto source = sourceOf({"<< >>"});
    // The first box ends at 0.1 + 0.2 = 0.3, just where the second starts. With no gap between
    // them, a reader could join the two into one word, so the layer itself has to keep them apart.
    const auto layer = OCRLayer::make(
        source.view(), transcriptOf(source, {recognised(1, {reviewed("Total", 0.1, 0.5, 0.2),
                                                            reviewed("42.00", 0.3, 0.5, 0.2)})}));
    EXPECT_EQ(Text::collapse(layerLines(layer, 0).at(0)), "Total 42.00");
}

TEST(OCRLayer, leavesExtractedPagesEmptyAndPassesEdgeLimits) {
    const auto source = sourceOf({"<< >>", "<< /MediaBox [0 0 14400 10000] >>", "<< >>"});
    // The right edge is at 0.6 + 0.400005 = 1.000005. Such a tiny overshoot is accepted, while the
    // pastRightEdge case below, at 0.1 + 0.9001 = 1.0001, is refused. The page is also as wide as
    // allowed, since 14401 fails.
    auto edge = reviewed("Edge", 0.6, 0.0, 0.400005);
    // A page whose text came from the PDF itself needs no lines. A recognised page without a line
    // list is refused, as the linesMissing case shows.
    auto extracted = TranscriptPage::make(1, "Text of the PDF", TranscriptPage::extractedMethod,
                                          std::nullopt, std::nullopt);
    // With no lines there are no positions to be out of date, so the missing version does not
    // matter here, unlike in the noPositionVersion case.
    auto emptyOld = recognised(3, {});
    emptyOld.positionVersion.reset();
    const auto layer = OCRLayer::make(
        source.view(), transcriptOf(source, {extracted, recognised(2, {edge}), emptyOld}));
    EXPECT_TRUE(layerLines(layer, 0).empty());
    EXPECT_EQ(Text::trim(layerLines(layer, 1).at(0)), "Edge");
    EXPECT_TRUE(layerLines(layer, 2).empty());
}

// One way to spoil a good input: through the page dictionaries, through the change made to the
// finished transcript, or both. The sentence is the whole message expected.
struct Failure {
    const char* name;
    std::vector<std::string> pages; // page dictionaries of the source
    std::function<void(LocalTranscript&)> change;
    const char* sentence;
};

constexpr const char* stale = "Recognize the current original before creating its searchable copy.";
constexpr const char* noEntry = "Every page needs a transcript entry and a quarter-turn rotation.";
constexpr const char* again = "Recognize this document again before creating its searchable copy.";
constexpr const char* older = "Run text recognition again to refresh these older OCR positions.";
constexpr const char* size = "A scanned page has an unsupported size.";
constexpr const char* review =
    "Review and confirm every OCR line and its position before creating a searchable copy.";
constexpr const char* roundTrip =
    "The generated text did not round-trip exactly. This script or layout needs a different OCR "
    "writer; your original is intact.";

// The first page must still hold its line list with at least one line, so a case may call this
// only before it removes them.
OCRLine& firstLine(LocalTranscript& transcript) {
    return transcript.pages.at(0).lines->at(0);
}

class OCRLayerFailure : public testing::TestWithParam<Failure> {};

// Each case changes one thing of a transcript that makes a layer; a two-page source unless said.
TEST_P(OCRLayerFailure, throwsTheFirstFailureAndNoBytes) {
    const auto& param = GetParam();
    const auto source = sourceOf(param.pages);
    std::vector<TranscriptPage> pages;
    for (std::size_t i = 0; i < param.pages.size(); ++i) {
        pages.push_back(recognised(static_cast<std::int64_t>(i) + 1,
                                   {reviewed("Line " + std::to_string(i + 1), 0.1, 0.5)}));
    }
    auto transcript = transcriptOf(source, std::move(pages));
    // Runs after the hash has been taken and all pages are in place, so a change to one field
    // leaves the rest of the transcript valid.
    param.change(transcript);
    // FAIL returns from the test when no exception comes. An exception of another type is not
    // caught here and fails the test as well.
    try {
        OCRLayer::make(source.view(), transcript);
        FAIL() << "made a layer";
    } catch (const LocalError& failure) {
        EXPECT_STREQ(failure.what(), param.sentence);
    }
}

const std::vector<std::string> twoPages{"<< >>", "<< >>"};

// Similar changes can lead to different sentences. A repeated page number counts as stale, but a
// number outside the document means a page without an entry. Swapped pages pass the checks on
// single entries and fail only when the text is read back. The cases rotate45 and pageTooLarge
// leave the transcript alone because the fault is in the source page.
INSTANTIATE_TEST_SUITE_P(
    Cases, OCRLayerFailure,
    testing::Values(
        Failure{"otherBytes", twoPages,
                [](auto& record) {
                    // Swaps the first digit for another hexadecimal digit, whatever it was, so the
                    // hash keeps its form and length but differs from the source's.
                    record.sourceSHA256[0] = record.sourceSHA256[0] == '0' ? '1' : '0';
                },
                stale},
        Failure{"upperCaseHash", twoPages,
                [](auto& record) { record.sourceSHA256 = Text::uppercased(record.sourceSHA256); },
                stale},
        Failure{"missingPage", twoPages, [](auto& record) { record.pages.pop_back(); }, stale},
        Failure{"repeatedPage", twoPages, [](auto& record) { record.pages[1].page = 1; }, stale},
        Failure{"pageNumberOutside", twoPages, [](auto& record) { record.pages[1].page = 3; },
                noEntry},
        Failure{"rotate45", {"<< >>", "<< /Rotate 45 >>"}, [](auto&) {}, noEntry},
        Failure{"linesMissing", twoPages, [](auto& record) { record.pages[0].lines.reset(); },
                again},
        Failure{"tooManyLines", twoPages,
                [](auto& record) { record.pages[0].lines->resize(5001, firstLine(record)); },
                again},
        Failure{"noPositionVersion", twoPages,
                [](auto& record) { record.pages[0].positionVersion.reset(); }, older},
        Failure{"pageTooLarge", {"<< >>", "<< /MediaBox [0 0 14401 100] >>"}, [](auto&) {}, size},
        Failure{"unreviewed", twoPages, [](auto& record) { firstLine(record).reviewed = false; },
                review},
        Failure{"onlySpaces", twoPages, [](auto& record) { firstLine(record).text = " \u00A0 \n"; },
                review},
        Failure{"pastRightEdge", twoPages, [](auto& record) { firstLine(record).width = 0.9001; },
                review},
        Failure{"belowPage", twoPages, [](auto& record) { firstLine(record).y = -0.01; }, review},
        Failure{"noHeight", twoPages, [](auto& record) { firstLine(record).height = 0; }, review},
        Failure{"notFinite", twoPages, [](auto& record) { firstLine(record).x = std::nan(""); },
                review},
        Failure{"lineTooLong", twoPages,
                [](auto& record) { firstLine(record).text = std::string(10'001, 'a'); }, review},
        Failure{"pagesOutOfOrder", twoPages,
                [](auto& record) { std::swap(record.pages[0], record.pages[1]); }, roundTrip},
        Failure{"nothingToAdd", twoPages,
                [](auto& record) {
                    // Clearing keeps an empty list on each page, which by itself is allowed. It
                    // fails because no page has any text left; in the test above, one page with a
                    // line was enough.
                    for (auto& page : record.pages) {
                        page.lines->clear();
                    }
                },
                roundTrip}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace pelorin
