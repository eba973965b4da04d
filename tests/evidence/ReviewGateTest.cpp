#include "core/evidence/ReviewGate.h"
#include "core/model/PDFInspection.h"

#include "tests/evidence/EvidenceFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin {
namespace {

using test::review;

Finding check(std::string status) {
    return test::check("title", "Title", std::move(status));
}

TEST(ReviewGate, WithoutReviewsNothingIsComplete) {
    const ReviewGate gate = ReviewGate::of(test::cleanEvidence());
    EXPECT_EQ(gate, (ReviewGate{true, 0, 64, 0}));
    EXPECT_FALSE(gate.readyForExpertSignoff());
    EXPECT_EQ(gate.title(), "Accessibility work remains");
}

TEST(ReviewGate, MachinePassNeedsEveryConditionOnThisOutput) {
    struct Case {
        const char* name;
        std::function<void(ValidationEvidence&)> mutate;
    };
    const Case cases[] = {
        {"validator fail", [](ValidationEvidence& e) { e.machine->status = "fail"; }},
        {"validator absent", [](ValidationEvidence& e) { e.machine.reset(); }},
        {"status PASS", [](ValidationEvidence& e) { e.machine->status = "PASS"; }},
        {"execution error", [](ValidationEvidence& e) { e.executionStatus = "error"; }},
        {"inspection of another output",
         [](ValidationEvidence& e) {
             test::editInspection(e, [](PDFInspection& i) { i.sha256 = test::earlierHash; });
         }},
        {"one failing check",
         [](ValidationEvidence& e) {
             test::editInspection(e, [](PDFInspection& i) {
                 i.checks = {check("pass"), check("fail")};
             });
         }},
    };
    for (const Case& c : cases) {
        ValidationEvidence evidence = test::cleanEvidence();
        test::reviewAll(evidence, "pass");
        c.mutate(evidence);
        const ReviewGate gate = ReviewGate::of(evidence);
        EXPECT_FALSE(gate.machinePassed) << c.name;
        EXPECT_EQ(gate.outstanding, 0) << c.name;
        EXPECT_FALSE(gate.readyForExpertSignoff()) << c.name;
    }
    ValidationEvidence warned = test::cleanEvidence();
    test::editInspection(warned, [](PDFInspection& i) {
        i.checks = {check("warning"), check("pass")};
    });
    EXPECT_TRUE(ReviewGate::of(warned).machinePassed);
}

TEST(ReviewGate, TheLastRecordForThisOutputDecides) {
    struct Case {
        const char* name;
        std::vector<ReviewRecord> records;
        std::int64_t completed;
        std::int64_t failed;
    };
    const Case cases[] = {
        {"pass then fail", {review("WCAG-1.1.1", "pass"), review("WCAG-1.1.1", "fail")}, 0, 1},
        {"fail then pass", {review("WCAG-1.1.1", "fail"), review("WCAG-1.1.1", "pass")}, 1, 0},
        {"earlier output ignored",
         {review("WCAG-1.1.1", "pass", test::earlierHash),
          review("WCAG-1.4.3", "fail", test::earlierHash)},
         0,
         0},
        {"cannot-tell", {review("WCAG-1.1.1", "cannot-tell")}, 0, 0},
        {"unknown status", {review("WCAG-1.1.1", "passed")}, 0, 0},
        {"not applicable where allowed", {review("PDF-TABLES", "not-applicable")}, 1, 0},
        {"not applicable on a required item", {review("AT-PRIMARY", "not-applicable")}, 0, 0},
        {"unknown criterion", {review("WCAG-9.9.9", "pass")}, 0, 0},
    };
    for (const Case& c : cases) {
        ValidationEvidence evidence = test::cleanEvidence();
        evidence.reviews = c.records;
        const ReviewGate gate = ReviewGate::of(evidence);
        EXPECT_EQ(gate.completed, c.completed) << c.name;
        EXPECT_EQ(gate.outstanding, 64 - c.completed) << c.name;
        EXPECT_EQ(gate.failed, c.failed) << c.name;
    }
}

TEST(ReviewGate, ReadyWithEveryItemResolvedOnACleanMachineResult) {
    ValidationEvidence evidence = test::cleanEvidence();
    for (const ReviewCriterion& criterion : ReviewCatalog::criteria) {
        const bool optional = criterion.id == "PDF-TABLES" || criterion.id == "PDF-NAVIGATION";
        evidence.reviews.push_back(review(criterion.id, optional ? "not-applicable" : "pass"));
    }
    const ReviewGate gate = evidence.reviewGate();
    EXPECT_EQ(gate, (ReviewGate{true, 64, 0, 0}));
    EXPECT_TRUE(gate.readyForExpertSignoff());
    EXPECT_EQ(gate.title(), "Recorded checks complete \xC2\xB7 expert sign-off needed");
}

} // namespace
} // namespace pelorin
