/*
 * Checks what is derived from validation evidence: the issue summary, the VPAT rows, the rule for
 * signing off and the exported report. Each test starts from cleanEvidence() and changes only what
 * it is about. A theme runs through them: results count for the current output hash only, and of
 * several records for one criterion the later one counts. The export gathers these derived parts
 * in a summary on a copy, and the last test checks how that copy is encoded as JSON.
 */
#include "core/evidence/ValidationEvidence.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/json/JsonText.h"
#include "tests/evidence/EvidenceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pelorin {
namespace {

using test::check;
using test::review;

const std::string gateMessage =
    "Sign-off follows a machine pass and a recorded result for every review item, with no "
    "failures.";
const std::string nameMessage = "Record the reviewer's name and role, up to 200 characters each.";

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(IssueSummary, ComparesOutputChecksWithTheFirstSourceCheckOfEachId) {
    ValidationEvidence evidence = test::cleanEvidence();
    test::editInspection(evidence, [](PDFInspection& i) {
        // Of these four ids, title improves, lang and same keep their status, and new has no
        // counterpart in the source.
        i.checks = {check("title", "Document title", "pass"), check("lang", "Language", "fail"),
                    check("new", "Only in output", "fail"), check("same", "Same", "pass")};
    });
    // title occurs twice with opposite statuses. Comparing with the second one would find "pass"
    // on both sides and miss the change.
    evidence.sourceChecks = std::vector<Finding>{
        check("title", "Old title", "fail"), check("title", "Old title", "pass"),
        check("lang", "Language", "fail"), check("same", "Same", "pass"),
        check("gone", "Only in source", "fail")};
    const IssueSummary summary = evidence.issueSummary();
    // Failing before are title, lang and gone, which makes 3; failing after are lang and new,
    // which makes 2. Checks found on one side only are counted but do not appear as changes.
    EXPECT_EQ(summary.beforeFailing, 3);
    EXPECT_EQ(summary.afterFailing, 2);
    EXPECT_EQ(summary.machineFailedRules, 0);
    ASSERT_EQ(summary.changes.size(), 1u);
    // The change carries the title of the output's check, not the "Old title" of the source.
    EXPECT_EQ(summary.changes[0], (IssueSummary::Change{"Document title", "fail", "pass"}));
}

TEST(IssueSummary, AbsentSourcesAndMachineLeaveTheirCountsOut) {
    ValidationEvidence evidence = test::cleanEvidence();
    evidence.machine.reset();
    test::editInspection(evidence,
                         [](PDFInspection& i) { i.checks = {check("t", "Title", "fail")}; });
    IssueSummary summary = evidence.issueSummary();
    EXPECT_FALSE(summary.beforeFailing);
    EXPECT_FALSE(summary.machineFailedRules);
    EXPECT_EQ(summary.afterFailing, 1);
    EXPECT_TRUE(summary.changes.empty());
    // An absent count is left out of the JSON altogether and is not written as null.
    EXPECT_EQ(json::encode(summary.toJson()).find("beforeFailing"), std::string::npos);

    // An empty list means that the source was checked and had no failures, so the count is 0 and
    // no longer absent.
    evidence.sourceChecks = std::vector<Finding>{};
    EXPECT_EQ(evidence.issueSummary().beforeFailing, 0);
}

TEST(VPATRows, OneRowPerWcagCriterionFromTheCurrentHumanResult) {
    ValidationEvidence evidence = test::cleanEvidence();
    // The records cover four situations: a later fail that replaces a pass, a pass for another
    // output, a result that is no decision, and one that does not apply. The remaining criteria
    // have no record at all.
    evidence.reviews = {review("WCAG-1.1.1", "pass"),
                        review("WCAG-1.1.1", "fail", test::outputHash, "Alt text missing.", "Bo"),
                        review("WCAG-1.4.3", "pass", test::earlierHash),
                        review("WCAG-2.4.6", "cannot-tell", test::outputHash, "Unsure here."),
                        review("WCAG-3.1.1", "not-applicable")};
    const std::vector<VPATRow> rows = evidence.vpatRows();
    ASSERT_EQ(rows.size(), 55u);
    // With 24 of the 55 rows at level AA, 31 are left for the rest.
    EXPECT_EQ(
        std::count_if(rows.begin(), rows.end(), [](const VPATRow& r) { return r.level == "AA"; }),
        24);
    const auto row = [&](const std::string& criterion) {
        return *std::find_if(rows.begin(), rows.end(),
                             [&](const VPATRow& r) { return r.criterion == criterion; });
    };
    EXPECT_EQ(rows[0].criterion, "1.1.1");
    EXPECT_EQ(rows[0].level, "A");
    EXPECT_EQ(rows[0].conformance, "Does Not Support");
    EXPECT_EQ(rows[0].remarks, "Alt text missing.");
    EXPECT_EQ(rows[0].reviewer, "Bo");
    EXPECT_EQ(rows[0].recordedAt, Date(757386000));
    const VPATRow contrast = row("1.4.3");
    EXPECT_EQ(contrast.level, "AA");
    // The only record for this criterion belongs to the earlier output, so the row looks as if
    // nobody had reviewed it: no remarks, reviewer or date.
    EXPECT_EQ(contrast.conformance, "Not Evaluated");
    EXPECT_EQ(contrast.remarks, "");
    EXPECT_FALSE(contrast.reviewer);
    EXPECT_FALSE(contrast.recordedAt);
    const VPATRow uncertain = row("2.4.6");
    // "cannot-tell" gives the same conformance as no review, but the reviewer's notes and name are
    // kept.
    EXPECT_EQ(uncertain.conformance, "Not Evaluated");
    EXPECT_EQ(uncertain.remarks, "Unsure here.");
    EXPECT_EQ(uncertain.reviewer, "Ada");
    EXPECT_EQ(row("3.1.1").conformance, "Not Applicable");
}

TEST(ReviewerSignOffRule, GateComesFirstThenNamesAndNotes) {
    ValidationEvidence notReady = test::cleanEvidence();
    test::reviewAll(notReady, "pass");
    notReady.machine->status = "fail";
    try {
        // The names are empty too, so this call breaks both rules. Getting the gate's message
        // shows that the gate is checked before the names.
        ReviewerSignOff::create(notReady, "", "", "");
        // Without this line the test would pass silently if no error were thrown.
        ADD_FAILURE() << "signed off without a machine pass";
    } catch (const LocalError& error) {
        EXPECT_EQ(error.sentence(), gateMessage);
    }

    ValidationEvidence ready = test::cleanEvidence();
    test::reviewAll(ready, "pass");
    struct Case {
        const char* name;
        std::string reviewer;
        std::string role;
        std::string notes;
        bool accepted;
    };
    const std::string name200(200, 'n');
    // The first name is 203 characters long as typed and is accepted, so blanks are trimmed before
    // counting. The accented one has 600 bytes and 400 code points but 200 characters as a reader
    // sees them, which is what the limit counts. Notes may have up to 10000 characters.
    const Case cases[] = {
        {"200 characters with spaces", "  " + name200 + "\n", "Auditor", "", true},
        {"201 characters", std::string(201, 'n'), "Auditor", "", false},
        {"200 letters with combining accents", repeated("e\xCC\x81", 200), "Auditor", "", true},
        {"blank role", "Ada", "   ", "", false},
        {"empty reviewer", "", "Auditor", "", false},
        {"role of 201", "Ada", std::string(201, 'r'), "", false},
        {"notes of 10000", "Ada", "Auditor", std::string(10000, 'x'), true},
        {"notes of 10001", "Ada", "Auditor", std::string(10001, 'x'), false},
    };
    for (const Case& c : cases) {
        try {
            const ReviewerSignOff signOff =
                ReviewerSignOff::create(ready, c.reviewer, c.role, c.notes, TestClock(Date(9)));
            EXPECT_TRUE(c.accepted) << c.name;
            // The name is stored trimmed, whereas the notes are stored exactly as given.
            EXPECT_EQ(signOff.reviewer, Text::trim(c.reviewer)) << c.name;
            EXPECT_EQ(signOff.notes, c.notes) << c.name;
            EXPECT_EQ(signOff.outputSHA256, test::outputHash);
            EXPECT_EQ(signOff.statement, ReviewerSignOff::statementText);
            EXPECT_EQ(signOff.recordedAt, Date(9));
        } catch (const LocalError& error) {
            EXPECT_FALSE(c.accepted) << c.name;
            // Notes that are too long are refused with the same sentence as a bad name or role.
            EXPECT_EQ(error.sentence(), nameMessage) << c.name;
        }
    }
}

TEST(EvidenceExport, SummarisesTheCurrentOutputAndClaimsNothing) {
    ValidationEvidence evidence = test::cleanEvidence();
    // Set to true on purpose: the export has to turn it back to false, whatever the evidence says.
    evidence.conformanceEstablished = true;
    evidence.reviews = {review("WCAG-1.1.1", "pass"),
                        review("WCAG-1.1.1", "fail", test::earlierHash)};
    ReviewerSignOff current{Uuid::random(), test::outputHash, "Ada", "Auditor", "", "s",
                            Date(757386000)};
    ReviewerSignOff earlier = current;
    earlier.outputSHA256 = test::earlierHash;
    evidence.signOffs = std::vector<ReviewerSignOff>{earlier, current};

    const ValidationEvidence exported = evidence.forExport(std::nullopt);
    // The export works on a copy, so the original keeps its flag and gets no summary.
    EXPECT_TRUE(evidence.conformanceEstablished);
    EXPECT_FALSE(evidence.summary);
    EXPECT_FALSE(exported.conformanceEstablished);
    ASSERT_TRUE(exported.summary);
    EXPECT_EQ(exported.summary->conformanceClaim, "none");
    EXPECT_EQ(exported.summary->vpatScope, EvidenceSummary::vpatScopeText);
    // The summary lists only the sign-off for the current output, while the exported evidence
    // itself still holds both, as checked below.
    EXPECT_EQ(exported.summary->signOffs, std::vector<ReviewerSignOff>{current});
    EXPECT_EQ(exported.summary->vpat, evidence.vpatRows());
    EXPECT_EQ(exported.summary->issues, evidence.issueSummary());
    EXPECT_FALSE(exported.summary->elapsedWork);
    EXPECT_EQ(exported.reviews, evidence.reviews);
    EXPECT_EQ(exported.signOffs, evidence.signOffs);

    const ElapsedWorkReport work{59, 10, 9, "Worked."};
    EXPECT_EQ(evidence.forExport(work).summary->elapsedWork, work);
}

// Every object of the document has its keys in ascending byte order.
void expectSortedKeys(const json::OrderedValue& value) {
    // Objects inside arrays are reached as well, but the order of array elements is not judged.
    // Plain values end the recursion.
    if (value.is_object()) {
        std::string previous;
        for (const auto& [key, member] : value.items()) {
            EXPECT_LT(previous, key);
            previous = key;
            expectSortedKeys(member);
        }
    } else if (value.is_array()) {
        for (const auto& member : value)
            expectSortedKeys(member);
    }
}

TEST(EvidenceExport, JsonHasSortedKeysIsoDatesAndPlainSlashes) {
    ValidationEvidence evidence = test::cleanEvidence();
    evidence.reviews = {review("WCAG-1.1.1", "pass")};
    const std::string text = json::encodeReport(evidence.forExport(std::nullopt));
    EXPECT_NE(text.find("\"conformanceEstablished\": false"), std::string::npos);
    EXPECT_NE(text.find("\"conformanceClaim\": \"none\""), std::string::npos);
    EXPECT_NE(text.find("\"generatedAt\": \"2025-01-01T00:00:00Z\""), std::string::npos);
    // The review fixture's date is 3600 seconds after the evidence's date, hence one hour past
    // midnight.
    EXPECT_NE(text.find("\"recordedAt\": \"2025-01-01T01:00:00Z\""), std::string::npos);
    EXPECT_NE(text.find("PDF/UA-1"), std::string::npos);
    // JSON allows a slash to be written with a backslash before it; the report must not do so,
    // which keeps names such as PDF/UA-1 readable and searchable.
    EXPECT_EQ(text.find("\\/"), std::string::npos);
    // Read back keeping the order written.
    expectSortedKeys(json::OrderedValue::parse(text));
    // Outside the report encoder dates stay seconds since the reference date.
    EXPECT_EQ(json::encode(json::write(Date(1.5))), "1.5");
}

} // namespace
} // namespace pelorin
