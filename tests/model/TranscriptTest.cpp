#include "core/base/LocalError.h"
#include "core/json/JsonText.h"
#include "core/model/LocalTranscript.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace pelorin {
namespace {

template <class T> T roundTrip(const T& value) {
    return json::decode<T>(json::parse(json::encode(value.toJson())));
}

TEST(Transcript, PositionVersionFollowsTheLinesAtCreationOnly) {
    const auto withNoLines = TranscriptPage::make(1, "", TranscriptPage::recognisedMethod,
                                                  std::nullopt, std::vector<OCRLine>{});
    const auto extracted = TranscriptPage::make(2, "Text", TranscriptPage::extractedMethod,
                                                std::nullopt, std::nullopt);
    EXPECT_EQ(withNoLines.positionVersion, 1);
    EXPECT_EQ(roundTrip(withNoLines).positionVersion, 1);
    EXPECT_FALSE(extracted.positionVersion);
    EXPECT_FALSE(roundTrip(extracted).positionVersion);
    EXPECT_EQ(json::encode(extracted.toJson()),
              R"({"page":2,"text":"Text","method":"PDF text extraction"})");

    // A stored page with lines but no version keeps it absent: the layer asks for a new run.
    const auto stored = json::decode<TranscriptPage>(
        json::parse(R"({"lines":[],"page":1,"text":"","method":"Tesseract on-device OCR"})"));
    ASSERT_TRUE(stored.lines);
    EXPECT_FALSE(stored.positionVersion);
    EXPECT_FALSE(stored.minimumConfidence);
}

TEST(Transcript, LinesRoundTripWithShortestFloats) {
    const auto line = OCRLine::make("Annual report", 0.1, 0.8, 0.5, 0.03, 0.8f);
    const std::string text = json::encode(line.toJson());
    EXPECT_NE(text.find("\"confidence\":0.8,"), std::string::npos) << text;
    EXPECT_EQ(roundTrip(line), line);
    EXPECT_FALSE(line.reviewed);

    auto twin = OCRLine::make("Annual report", 0.1, 0.8, 0.5, 0.03, 0.8f);
    EXPECT_FALSE(twin == line);
    twin.id = line.id;
    EXPECT_EQ(twin, line);

    auto unreviewed = json::parse(text);
    unreviewed.erase("reviewed");
    EXPECT_THROW(json::decode<OCRLine>(unreviewed), json::JsonError);
}

TEST(Transcript, LineTextsCompareByCanonicalEquivalence) {
    const auto precomposed = OCRLine::make("Caf\u00E9", 0.1, 0.8, 0.5, 0.03, 0.8f);
    auto decomposed = precomposed;
    decomposed.text = "Cafe\u0301";
    EXPECT_EQ(decomposed, precomposed);
    decomposed.text = "Cafe";
    EXPECT_NE(decomposed, precomposed);
}

TEST(Transcript, LinesWithNonFiniteNumbersAreRefusedWhereTheyEnter) {
    const double nan = std::nan("");
    const double infinity = std::numeric_limits<double>::infinity();
    const char* const sentence = "The recognised line's box and confidence must be finite numbers.";
    for (const auto& [x, width, confidence] :
         {std::tuple{nan, 0.5, 0.8f}, std::tuple{0.1, infinity, 0.8f},
          std::tuple{0.1, 0.5, static_cast<float>(nan)}}) {
        EXPECT_EQ(test::sentenceOf([&] { OCRLine::make("a", x, 0.8, width, 0.03, confidence); }),
                  sentence);
    }
    auto stored = json::parse(json::encode(OCRLine::make("a", 0, 0, 1, 0.1, 0.5f).toJson()));
    stored["height"] = infinity;
    try {
        json::decode<OCRLine>(stored);
        ADD_FAILURE() << "a non-finite line was read";
    } catch (const json::JsonError& error) {
        EXPECT_EQ(error.path(), "height");
    }
}

TEST(Transcript, WholeTranscriptRoundTrips) {
    const TestClock clock(Date(1000.5));
    const auto transcript = LocalTranscript::make(
        std::string(64, 'a'),
        {TranscriptPage::make(1, "a\nb", TranscriptPage::recognisedMethod, 0.5f,
                              std::vector{OCRLine::make("a", 0, 0, 1, 0.1, 0.5f)})},
        clock);
    const auto copy = roundTrip(transcript);
    EXPECT_EQ(copy.createdAt, Date(1000.5));
    ASSERT_EQ(copy.pages.size(), 1u);
    EXPECT_EQ(copy.pages[0].lines, transcript.pages[0].lines);
    EXPECT_EQ(json::encode(copy.toJson()), json::encode(transcript.toJson()));
}

} // namespace
} // namespace pelorin
