#include "core/guidance/FirstRunWalkthrough.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin::test {
namespace {

using Action = WalkthroughStep::Action;

TEST(FirstRunWalkthrough, HasFiveStepsInOrder) {
    const auto& steps = FirstRunWalkthrough::steps();
    const Action actions[] = {Action::openSample, Action::showIssues, Action::showRepair,
                              Action::validate, Action::review};
    const char* titles[] = {"Open", "See issues", "Repair", "Validate", "Review"};
    const char* buttons[] = {"Open the sample", "Show Checks", "Show Inspector", "Validate",
                             "Open review"};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].action, actions[i]);
        EXPECT_EQ(steps[i].title, titles[i]);
        EXPECT_EQ(steps[i].button, buttons[i]);
        EXPECT_FALSE(steps[i].detail.empty());
    }
}

TEST(FirstRunWalkthrough, DecodesBase64Leniently) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> decoded;
    };
    const Case cases[] = {
        {"plain", "UGVsb3Jpbg==", "Pelorin"},
        {"line breaks", "UGVs\nb3Jp\r\nbg==\n", "Pelorin"},
        {"stray characters", " \"UGVs\"\t-b3Jp*bg==!\" ", "Pelorin"},
        {"empty", "", ""},
        {"broken length", "UGVsb3Jpb", std::nullopt},
        {"padding in the middle", "UG==VsbA==", std::nullopt},
        {"only strays", "@@@\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Bytes> decoded = FirstRunWalkthrough::decodeLenient(c.text);
        ASSERT_EQ(decoded.has_value(), c.decoded.has_value());
        if (decoded) {
            EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *c.decoded);
        }
    }
}

TEST(FirstRunWalkthrough, TheSampleIsAPdf13File) {
    const std::optional<Bytes> sample = FirstRunWalkthrough::sample();
    ASSERT_TRUE(sample);
    const std::string text(sample->begin(), sample->end());
    EXPECT_EQ(text.substr(0, 9), "%PDF-1.3\n");
    EXPECT_EQ(text.substr(text.size() - 6), "%%EOF\n");
    EXPECT_EQ(FirstRunWalkthrough::sampleFilename, "Welcome-to-Pelorin.pdf");
}

} // namespace
} // namespace pelorin::test
