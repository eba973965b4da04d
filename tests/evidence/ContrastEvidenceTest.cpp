/*
 * Checks how contrast reports are condensed into an evidence record and how that record is stored
 * as JSON. Reports are built in memory and passed to measured(), with an optional source report as
 * a pointer; unavailable() takes only a reason and the output hash. The tests then look at the
 * fields or at the written text, since some rules, such as which keys are left out, show only
 * there.
 */
#include "core/evidence/ContrastEvidence.h"

#include "core/checks/ContrastAudit.h"
#include "core/checks/ContrastReport.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

const std::string hash(64, 'b');

ContrastIssue issue(std::int64_t page, double ratio) {
    // The text "Secret words" is a marker: a later test searches the written record for it to show
    // that the words of a page do not get into the evidence.
    return {
        std::to_string(page) + ":0", page, "Secret words", "#777777", "#FFFFFF", ratio, 4.5, false};
}

ContrastReport reportWithIssues(std::size_t count) {
    ContrastReport report;
    for (std::size_t i = 0; i < count; ++i) {
        // Page numbers count up from 1, so a line's page tells its place in the report.
        report.issues.push_back(issue(static_cast<std::int64_t>(i + 1), 4.48));
    }
    return report;
}

TEST(ContrastEvidence, ListsAtMostTwoHundredFailingLinesInReportOrder) {
    // The count and the list part ways above the limit: 250 failing lines are counted but 200 are
    // listed. The pages at both ends, 1 and 200, show that the first 200 are kept in their order.
    const ContrastReport output = reportWithIssues(250);
    const ContrastEvidence evidence = ContrastEvidence::measured(output, nullptr, hash);
    EXPECT_EQ(evidence.failingLines, 250);
    ASSERT_EQ(evidence.failing.size(), ContrastEvidence::maximumLinesListed);
    EXPECT_EQ(evidence.failing.front().page, 1);
    EXPECT_EQ(evidence.failing.back().page, 200);
}

TEST(ContrastEvidence, CondensesTheReports) {
    ContrastReport output = reportWithIssues(2);
    // A ratio of 9.0 is well above the required 4.5, yet the line is counted, because it goes into
    // complexBackgroundLines and not into the 2 failing lines.
    output.complexBackgrounds = {issue(3, 9.0)};
    output.measuredLines = 40;
    output.hiddenLines = 5;
    // The record keeps how many pages there are, not which: pages 4 and 6 become the count 2.
    output.pagesWithoutText = {4, 6};
    output.truncated = true;
    const ContrastReport source = reportWithIssues(7);
    const ContrastEvidence evidence = ContrastEvidence::measured(output, &source, hash);
    EXPECT_EQ(evidence.outputSHA256, hash);
    EXPECT_EQ(evidence.status, "measured");
    EXPECT_EQ(evidence.detail, ContrastAudit::scope);
    EXPECT_EQ(evidence.measuredLines, 40);
    EXPECT_EQ(evidence.failingLines, 2);
    EXPECT_EQ(evidence.complexBackgroundLines, 1);
    EXPECT_EQ(evidence.hiddenLines, 5);
    EXPECT_EQ(evidence.pagesWithoutText, 2);
    EXPECT_TRUE(evidence.truncated);
    EXPECT_EQ(evidence.sourceFailingLines, 7);
    const ContrastEvidence::Line expected{1, "#777777", "#FFFFFF", 4.48, 4.5};
    EXPECT_EQ(evidence.failing.front(), expected);
    // A line carries no text of the document.
    EXPECT_EQ(test::writeRecord(evidence).find("Secret"), std::string::npos);
}

TEST(ContrastEvidence, WritesSourceFailingLinesOnlyWithASourceReport) {
    const ContrastReport clean;
    const ContrastEvidence withoutSource = ContrastEvidence::measured(clean, nullptr, hash);
    // The same empty report serves as output and as source. With a source, its 0 failing lines are
    // written as a real result; without one the key is left out, so a reader can tell "none
    // failing" from "not measured".
    const ContrastEvidence withCleanSource = ContrastEvidence::measured(clean, &clean, hash);
    EXPECT_EQ(withoutSource.status, "measured");
    EXPECT_TRUE(withoutSource.failing.empty());
    EXPECT_EQ(test::writeRecord(withoutSource).find("sourceFailingLines"), std::string::npos);
    EXPECT_NE(test::writeRecord(withCleanSource).find(R"("sourceFailingLines":0)"),
              std::string::npos);
}

TEST(ContrastEvidence, UnavailableRecordHasOnlyItsReason) {
    const ContrastEvidence evidence = ContrastEvidence::unavailable(
        "The contrast measurement could not complete. Check contrast manually.", hash);
    // The whole text is compared, which also fixes the key order, the zero counts, the empty list
    // and the absence of sourceFailingLines.
    EXPECT_EQ(test::writeRecord(evidence),
              R"({"outputSHA256":")" + hash +
                  R"(","status":"unavailable","detail":"The contrast measurement could not )"
                  R"(complete. Check contrast manually.","measuredLines":0,"failingLines":0,)"
                  R"("complexBackgroundLines":0,"hiddenLines":0,"pagesWithoutText":0,)"
                  R"("truncated":false,"failing":[]})");
}

const std::string fullEvidenceJson =
    R"({"outputSHA256":"h","status":"measured","detail":"d","measuredLines":3,"failingLines":1,)"
    R"("complexBackgroundLines":0,"hiddenLines":2,"pagesWithoutText":1,"truncated":false,)"
    R"("sourceFailingLines":4,"failing":[{"page":2,"foreground":"#777777",)"
    R"("background":"#FFFFFF","ratio":4.48,"required":4.5}]})";

TEST(ContrastEvidence, RoundTripsAndRefusesMissingKeys) {
    test::expectRoundTrip<ContrastEvidence>(fullEvidenceJson);
    json::Value withoutSource = json::parse(fullEvidenceJson);
    // sourceFailingLines is the one top-level key that may be absent; it is therefore not in the
    // list of required keys below.
    withoutSource.erase("sourceFailingLines");
    EXPECT_FALSE(test::readRecord<ContrastEvidence>(withoutSource.dump()).sourceFailingLines);
    for (const char* key :
         {"outputSHA256", "status", "detail", "measuredLines", "failingLines",
          "complexBackgroundLines", "hiddenLines", "pagesWithoutText", "truncated", "failing"}) {
        json::Value document = json::parse(fullEvidenceJson);
        document.erase(key);
        test::expectFailsAtPath<ContrastEvidence>({key, document.dump(), key});
    }
    json::Value lineWithoutRatio = json::parse(fullEvidenceJson);
    lineWithoutRatio["failing"][0].erase("ratio");
    test::expectFailsAtPath<ContrastEvidence>(
        {"line without ratio", lineWithoutRatio.dump(), "failing[0].ratio"});
}

} // namespace
} // namespace pelorin
