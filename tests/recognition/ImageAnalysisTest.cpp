/*
 * Checks how an image analysis turns its recognized lines into text, how it decides whether the
 * image contains text, and how its record travels through JSON. The first test builds analyses
 * from a table of lines and asks both questions of each. The second sends one record through a
 * round trip, then reads broken records and expects each failure to name the path of the bad
 * field.
 */
#include "core/recognition/ImageAnalysis.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelorin {
namespace {

// A line counts from a confidence of exactly 0.5. Letters and digits decide only whether there is
// text; the recognized text keeps trusted lines regardless, so "?!" is returned although it is no
// text. Lines are joined by one space and keep their own, which gives the two spaces after "To".
TEST(ImageAnalysis, TrustedLinesWithTwoLettersOrNumbersAreText) {
    const struct {
        const char* name;
        std::vector<ImageTextLine> lines;
        bool containsText;
        std::string recognizedText;
    } cases[] = {
        {"no lines", {}, false, ""},
        {"two letters at exactly 0.5", {{"ab", 0.5F}}, true, "ab"},
        {"two letters just under 0.5", {{"ab", 0.49F}}, false, ""},
        {"one letter", {{"a", 0.9F}}, false, "a"},
        {"a letter and a digit", {{"a1", 0.9F}}, true, "a1"},
        {"two punctuation marks", {{"?!", 0.9F}}, false, "?!"},
        // "é" as e and a combining acute is one character, so one letter only.
        {"one letter with its mark", {{"e\u0301", 0.9F}}, false, "e\u0301"},
        {"untrusted text beside a trusted letter", {{"word", 0.4F}, {"a", 0.9F}}, false, "a"},
        {"untrusted line between trusted ones skipped, nothing trimmed",
         {{" To ", 0.5F}, {"noise", 0.4F}, {"the", 0.9F}, {"sea ", 1.0F}},
         true,
         " To  the sea "},
    };
    for (const auto& row : cases) {
        const ImageAnalysis analysis{"r1", {}, row.lines};
        EXPECT_EQ(analysis.containsText(), row.containsText) << row.name;
        EXPECT_EQ(analysis.recognizedText(), row.recognizedText) << row.name;
    }
}

TEST(ImageAnalysis, RoundTripsUnderItsFieldNames) {
    // Both confidences are exact in binary, so rounding cannot disturb the comparison.
    const auto analysis = test::expectRoundTrip<ImageAnalysis>(
        R"({"regionID":"region 1","labels":[{"name":"outdoor_scene","confidence":0.75}],)"
        R"("lines":[{"text":" Harbour map","confidence":0.5}]})");
    EXPECT_EQ(analysis,
              (ImageAnalysis{"region 1", {{"outdoor_scene", 0.75F}}, {{" Harbour map", 0.5F}}}));

    // The last column is the expected path, with the index of the array element where there is
    // one.
    const test::BrokenDocument cases[] = {
        {"no region id", R"({"labels":[],"lines":[]})", "regionID"},
        {"no labels", R"({"regionID":"r","lines":[]})", "labels"},
        {"label without confidence", R"({"regionID":"r","labels":[{"name":"x"}],"lines":[]})",
         "labels[0].confidence"},
        {"line confidence as text",
         R"({"regionID":"r","labels":[],"lines":[{"text":"a","confidence":"high"}]})",
         "lines[0].confidence"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<ImageAnalysis>(broken);
}

} // namespace
} // namespace pelorin
