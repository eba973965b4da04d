/*
 * Checks how recorded work time is worded, compared with the user's own figure and exported as a
 * report. A record holds seconds, an optional baseline in minutes and a switch; the comparison
 * text and the report are both derived from it, so one table checks them together. The JSON tests
 * then cover which keys may be absent.
 */
#include "core/model/ActiveWork.h"
#include "core/model/ActiveWorkRecord.h"
#include "core/model/ElapsedWorkReport.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace pelorin {
namespace {

constexpr std::int64_t minimum = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t maximum = std::numeric_limits<std::int64_t>::max();

// A report with a baseline carries both statements, joined by one space; without a baseline it
// carries the first alone.
const std::string bothStatements = std::string(ElapsedWorkReport::elapsedStatement) + " " +
                                   std::string(ElapsedWorkReport::baselineStatement);

TEST(ActiveWork, FormatsDurations) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // Minutes are cut off, not rounded, so 119 seconds is still 1 min. The largest value is
    // 2562047788015215 hours and 1807 seconds, which shows as 30 min.
    const Case cases[] = {
        {minimum, "Under 1 min"},
        {-5, "Under 1 min"},
        {0, "Under 1 min"},
        {59, "Under 1 min"},
        {60, "1 min"},
        {119, "1 min"},
        {3599, "59 min"},
        {3600, "1 h 0 min"},
        {3725, "1 h 2 min"},
        {7200, "2 h 0 min"},
        {maximum, "2562047788015215 h 30 min"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActiveWork::formatted(c.seconds), c.text) << c.seconds;
}

TEST(ActiveWork, ComparesWithTheBaselineAndReportsTheDifference) {
    struct Case {
        const char* name;
        std::int64_t seconds;
        std::optional<std::int64_t> baseline;
        std::optional<std::string> comparison;
        std::optional<std::int64_t> difference;
    };
    // The difference is the baseline minus whole minutes worked: 3599 seconds is 59 minutes, so 60
    // - 59 = 1, and a negative result means over the figure. At the extremes the number is held to
    // the 64-bit range while the text keeps the true distance: the lowest baseline minus 2 stays
    // at the minimum, but its sentence ends in 810.
    const Case cases[] = {
        {"no baseline", 3600, std::nullopt, std::nullopt, std::nullopt},
        {"59 whole minutes", 3599, 60, "1 min under your figure of 60 min", 1},
        {"one hour", 3600, 60, "Same as your figure of 60 min", 0},
        {"over", 5400, 60, "30 min over your figure of 60 min", -30},
        {"under", 1800, 60, "30 min under your figure of 60 min", 30},
        {"negative work", -120, 0, "2 min under your figure of 0 min", 2},
        {"lowest baseline", 120, minimum,
         "9223372036854775810 min over your figure of -9223372036854775808 min", minimum},
        {"highest baseline, negative work", -120, maximum,
         "9223372036854775809 min under your figure of 9223372036854775807 min", maximum},
        {"highest baseline", maximum, maximum,
         "9069649169573862877 min under your figure of 9223372036854775807 min",
         maximum - maximum / 60},
    };
    for (const Case& c : cases) {
        const ActiveWorkRecord record{c.seconds, c.baseline, true};
        EXPECT_EQ(ActiveWork::baselineComparison(record), c.comparison) << c.name;
        const ElapsedWorkReport report = ElapsedWorkReport::create(record);
        EXPECT_EQ(report.activeSeconds, c.seconds) << c.name;
        EXPECT_EQ(report.baselineMinutes, c.baseline) << c.name;
        EXPECT_EQ(report.differenceMinutes, c.difference) << c.name;
        EXPECT_EQ(report.statement,
                  c.baseline ? bothStatements : std::string(ElapsedWorkReport::elapsedStatement))
            << c.name;
    }
}

TEST(ActiveWorkRecord, ExportsAReportOnlyWhenIncluded) {
    const ActiveWorkRecord fresh;
    EXPECT_EQ(fresh, (ActiveWorkRecord{0, std::nullopt, false}));
    // The switch alone decides: ten hours and a baseline still give no report while it is off. The
    // inner parentheses keep the macro from splitting the braces at their commas.
    EXPECT_FALSE((ActiveWorkRecord{36000, 60, false}.exportReport()));
    const auto report = ActiveWorkRecord{36000, std::nullopt, true}.exportReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->activeSeconds, 36000);
    EXPECT_EQ(report->statement, ElapsedWorkReport::elapsedStatement);
}

TEST(ActiveWorkRecord, RoundTripsAndRefusesMissingKeys) {
    test::expectRoundTrip<ActiveWorkRecord>(
        R"({"seconds":90,"baselineMinutes":5,"includeInReports":true})");
    // The baseline is the one key that may be absent, and it then reads back as empty, not as
    // zero.
    EXPECT_FALSE(
        test::expectRoundTrip<ActiveWorkRecord>(R"({"seconds":90,"includeInReports":false})")
            .baselineMinutes);
    test::expectFailsAtPath<ActiveWorkRecord>(
        {"no switch", R"({"seconds":90})", "includeInReports"});
    // Seconds must be a whole number; 1.5 is refused at its key instead of being rounded.
    test::expectFailsAtPath<ActiveWorkRecord>(
        {"fractional seconds", R"({"seconds":1.5,"includeInReports":true})", "seconds"});
}

TEST(ElapsedWorkReport, RoundTripsAndRefusesMissingKeys) {
    test::expectRoundTrip<ElapsedWorkReport>(
        R"({"activeSeconds":90,"baselineMinutes":5,"differenceMinutes":4,"statement":"s"})");
    test::expectRoundTrip<ElapsedWorkReport>(R"({"activeSeconds":90,"statement":"s"})");
    test::expectFailsAtPath<ElapsedWorkReport>(
        {"no statement", R"({"activeSeconds":90})", "statement"});
}

} // namespace
} // namespace pelorin
