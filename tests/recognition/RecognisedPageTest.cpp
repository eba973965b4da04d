/*
 * Checks how a recognizer's line, with its percentage and pixel box, becomes a stored line with a
 * fraction and a relative box, and how such lines make up a page. The table covers text and
 * confidence; the two tests after it cover position and joining.
 */
#include "core/recognition/RecognisedPage.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

struct LineCase {
    const char* name;
    RecognizedLine found;
    std::optional<std::string> text; // nothing: the line is not kept
    // Not compared when the line is dropped.
    float confidence;
};

class RecognisedLine : public testing::TestWithParam<LineCase> {};

TEST_P(RecognisedLine, keepsTheTextLessItsFinalLineFeedAndHoldsTheConfidence) {
    const auto& param = GetParam();
    const auto line = RecognisedPage::line(param.found, 200, 100);
    // Stops here on a mismatch, since the text is dereferenced below.
    ASSERT_EQ(line.has_value(), param.text.has_value());
    if (line) {
        EXPECT_EQ(line->text, *param.text);
        EXPECT_FLOAT_EQ(line->confidence, param.confidence);
        EXPECT_FALSE(line->reviewed);
    }
}

RecognizedLine at(std::string text, float confidence) {
    // Left 20, top 10, right 120, bottom 30, in pixels from the top left.
    return {std::move(text), confidence, 20, 10, 120, 30};
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RecognisedLine,
    testing::Values(LineCase{"lineFeed", at("Text\n", 42), "Text", 0.42F},
                    LineCase{"onlyTheLastLineFeed", at("Text\n\n", 42), "Text\n", 0.42F},
                    LineCase{"untrimmed", at(" padded \n", 42), " padded ", 0.42F},
                    LineCase{"noLineFeed", at("Text", 100), "Text", 1},
                    LineCase{"above100", at("Text", 130), "Text", 1},
                    LineCase{"below0", at("Text", -4), "Text", 0},
                    LineCase{"empty", at("", 90), std::nullopt, 0},
                    LineCase{"lineFeedOnly", at("\n", 90), std::nullopt, 0},
                    LineCase{"whiteSpace", at(" \t\u00a0\n", 90), std::nullopt, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(RecognisedPage, placesTheBoxFromTheBottomLeftCorner) {
    // The y axis is turned over: the bottom edge at row 30 of 100 gives y = 1 - 0.3 = 0.7, and the
    // height is (30 - 10) / 100 = 0.2.
    const auto line = RecognisedPage::line(at("Text", 50), 200, 100);
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->x, 0.1);
    EXPECT_DOUBLE_EQ(line->y, 0.7);
    EXPECT_DOUBLE_EQ(line->width, 0.5);
    EXPECT_DOUBLE_EQ(line->height, 0.2);
}

TEST(RecognisedPage, joinsTheKeptLinesInTheOrderFound) {
    // The blank line's confidence of 5 must not count, so the minimum is 0.6 and not 0.05.
    const auto page =
        RecognisedPage::make(4, {at("Second\n", 80), at(" \n", 5), at("First\n", 60)}, 200, 100);
    EXPECT_EQ(page.page, 4);
    EXPECT_EQ(page.text, "Second\nFirst");
    EXPECT_EQ(page.method, "Tesseract on-device OCR");
    EXPECT_EQ(page.minimumConfidence, 0.6F);
    ASSERT_TRUE(page.lines);
    ASSERT_EQ(page.lines->size(), 2u);
    EXPECT_NE((*page.lines)[0].id, (*page.lines)[1].id);
    EXPECT_EQ(page.positionVersion, 1);
}

} // namespace
} // namespace pelorin
