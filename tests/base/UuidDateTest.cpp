/*
 * Checks the bits and text of random UUIDs, strict parsing of UUID and ISO 8601 text, dates
 * counted from two epochs, a clock moved by hand, and the text an error carries. The tests share
 * no state. Parsing is checked against formatting, so a value has to survive the trip through its
 * text.
 */
#include "core/base/Date.h"
#include "core/base/LocalError.h"
#include "core/base/Uuid.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <vector>

namespace pelorin {
namespace {

TEST(Uuid, RandomIsVersion4UpperCase) {
    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    EXPECT_NE(a, b);
    const std::string text = a.text();
    ASSERT_EQ(text.size(), 36u);
    // Index 14 is the first digit of the third group, the version. Index 19 starts the fourth
    // group, whose top two bits are 10, which leaves only 8, 9, A or B.
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);
    for (char c : text)
        EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << text;
    EXPECT_EQ(Uuid::parse(text), a);
}

TEST(Uuid, ABatchIsDistinctVersion4Identifiers) {
    EXPECT_TRUE(Uuid::random(0).empty());
    const std::vector<Uuid> batch = Uuid::random(1'000);
    ASSERT_EQ(batch.size(), 1'000u);
    EXPECT_EQ(std::set<Uuid>(batch.begin(), batch.end()).size(), batch.size());
    for (const Uuid& id : batch) {
        EXPECT_EQ(id.octets()[6] >> 4, 4) << id.text();
        EXPECT_EQ(id.octets()[8] >> 6, 2) << id.text();
    }
}

TEST(Uuid, ParsesEitherCaseAndRefusesAnythingElse) {
    const auto lower = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // Three of these have the right length of 36: the underscore, the G, and the leading space
    // with one digit dropped. A length check alone would let them through.
    const char* refused[] = {
        "",
        "E621E1F8C36C495A93FC0C247A3E6E5F",
        "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}",
        "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
        "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF",
        "E621E1F8-C36C-495A-93FC_0C247A3E6E5F",
        "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
        " E621E1F8-C36C-495A-93FC-0C247A3E6E5",
    };
    for (const char* text : refused)
        EXPECT_FALSE(Uuid::parse(text)) << text;
}

TEST(Date, ReferenceDateAndIso8601) {
    EXPECT_EQ(Date(0).iso8601(), "2001-01-01T00:00:00Z");
    EXPECT_EQ(Date::fromUnix(0).iso8601(), "1970-01-01T00:00:00Z");
    // Half a second before the reference date belongs to the second that began at 23:59:59.
    // Rounding toward zero would give midnight of 2001-01-01 instead.
    EXPECT_EQ(Date(-0.5).iso8601(), "2000-12-31T23:59:59Z");
    EXPECT_EQ(Date(819'358'464.75).iso8601(), "2026-12-19T07:34:24Z");
    EXPECT_EQ(Date::parseIso8601("2026-12-19T07:34:24Z"), Date(819'358'464));
    // The shape is right here, but February has no day 30, so the parser has to check the calendar
    // too.
    EXPECT_FALSE(Date::parseIso8601("2026-02-30T00:00:00Z"));
    EXPECT_FALSE(Date::parseIso8601("2026-12-19 07:34:24Z"));
    // Whatever a file holds, the text stays a date.
    EXPECT_EQ(Date(1e300).iso8601(), "9999-12-31T23:59:59Z");
}

TEST(Date, TestClockAdvances) {
    TestClock clock(Date(10));
    clock.advance(5);
    EXPECT_EQ(clock.now(), Date(15));
    EXPECT_LT(Date(0), SystemClock::shared().now());
}

TEST(LocalError, DescriptionIsExactlyTheSentence) {
    const std::string sentence = "Opening cancelled. Your saved work is intact.";
    try {
        throw LocalError::message(sentence);
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), sentence);
    }
}

} // namespace
} // namespace pelorin
