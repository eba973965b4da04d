/*
 * Pins the colour arithmetic on its own, without pages or bitmaps: the ratio of two hex colours,
 * the light value of a channel, and the replacement colour suggested for a target ratio. The
 * suggestion tests partly check results by passing them back through Contrast::ratio, so when both
 * fail, look at the ratio first.
 */
#include "core/checks/Contrast.h"
#include "core/checks/ContrastAudit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pelorin {
namespace {

TEST(Contrast, RatioReadsLenientColoursInEitherOrder) {
    EXPECT_DOUBLE_EQ(*Contrast::ratio("#000000", "#FFFFFF"), 21);
    EXPECT_DOUBLE_EQ(*Contrast::ratio("#FFFFFF", "#000000"), 21);
    EXPECT_DOUBLE_EQ(*Contrast::ratio("#3A7bC0", "#3A7bC0"), 1);
    EXPECT_NEAR(*Contrast::ratio("#777777", "#FFFFFF"), 4.48, 0.005);
    // Missing or extra # signs and surrounding white space are ignored as long as six digits
    // remain.
    for (const char* white : {"ffffff", "  #FFFFFF\n", "#FF#FFFF"}) {
        EXPECT_DOUBLE_EQ(*Contrast::ratio(white, "#000000"), 21) << white;
    }
    EXPECT_DOUBLE_EQ(*Contrast::ratio("+00000", "#000000"), 1) << "a sign is one of the six";
    // The last entry has six characters after the #, but the sixth is a two-byte letter and no hex
    // digit.
    for (const char* invalid : {"#FFF", "#GGGGGG", "#FFFFFFF", "", "#", "#FFFFF\xC3\xA9"}) {
        EXPECT_FALSE(Contrast::ratio(invalid, "#000000")) << invalid;
    }
}

TEST(Contrast, ChannelTableEndsAtZeroAndOne) {
    const auto& light = ContrastAudit::channelLight();
    EXPECT_EQ(light[0], 0);
    EXPECT_EQ(light[255], 1);
    EXPECT_NEAR(light[128], 0.2158605, 1e-6);
}

TEST(Contrast, Suggestions) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* color;
        const char* background;
        double target;
        std::optional<std::string> expected;
    };
    // In the last case white on #777777 gives 4.48 and black about 4.69, both far below 21.
    const Case cases[] = {
        {"#777777", "#FFFFFF", 3, "#777777"}, // already reaches 4.48
        {"#aabbcc", "#000000", 4.5, "#AABBCC"},    {"#999999", "#FFFFFF", 4.5, "#767676"},
        {"#FF0000", "#FFFFFF", 4.5, "#EE0000"},    {"#C8C8C8", "#FFFFFF", 3, "#949494"},
        {"777777", "#FFFFFF", 3, std::nullopt}, // the changed colour needs the strict form
        {"#777777", "ffffff", 3, "#777777"},    // the background only the lenient one
        {"#777777", "#FFFFFF", 0.5, std::nullopt}, {"#777777", "#FFFFFF", 21.5, std::nullopt},
        {"#777777", "#FFFFFF", nan, std::nullopt}, {"#123456", "#FFFFFF", 1, "#123456"},
        {"#777777", "#777777", 21, std::nullopt}, // neither black nor white reaches it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Contrast::suggestion(c.color, c.background, c.target), c.expected)
            << c.color << " on " << c.background << " to " << c.target;
    }
}

TEST(Contrast, SuggestionReachesItsTargetAfterRoundingAndPrefersTheSmallerMove) {
    for (const double target : {3.0, 4.5, 7.0}) {
        for (const char* color : {"#7F7F7F", "#336699", "#C0FFEE", "#0A0A0A"}) {
            const auto suggested = Contrast::suggestion(color, "#808080", target);
            // No suggestion is a valid result: against #808080 black reaches about 5.3:1 and white
            // about 3.9:1, so a target of 7 is out of reach.
            if (suggested) {
                EXPECT_GE(*Contrast::ratio(*suggested, "#808080"), target) << color;
            }
        }
    }
    // Against mid-grey both ends can reach 3:1; a dark grey moves darker and a light grey
    // lighter, whichever is the smaller move.
    EXPECT_LT(*Contrast::suggestion("#606060", "#767676", 3), "#606060");
    // Upper-case hex strings of equal length sort by value, so comparing them as text tells
    // lighter from darker greys.
    EXPECT_GT(*Contrast::suggestion("#909090", "#767676", 3), "#909090");
}

} // namespace
} // namespace pelorin
