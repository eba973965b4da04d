#include "core/guidance/FixQueue.h"

#include "core/checks/Advisories.h"
#include "tests/evidence/EvidenceFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelorin::test {
namespace {

using Kind = FixTool::Kind;
using State = FixIssue::State;

std::vector<std::string> ids(const std::vector<FixIssue>& issues) {
    std::vector<std::string> out;
    for (const FixIssue& issue : issues)
        out.push_back(issue.id);
    return out;
}

PDFInspection inspectionWith(std::vector<Finding> checks, std::int64_t pages = 10) {
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.pageCount = pages;
    inspection.checks = std::move(checks);
    return inspection;
}

ValidationEvidence evidenceWith(std::vector<Finding> outputChecks) {
    ValidationEvidence evidence = cleanEvidence();
    editInspection(evidence, [&](PDFInspection& output) {
        output.pageCount = 10;
        output.checks = std::move(outputChecks);
    });
    return evidence;
}

ValidationRule rule(std::string clause, std::vector<std::string> contexts) {
    return {std::move(contexts), "ISO 14289-1:2014", std::move(clause), "1",
            "A rule of the standard failed."};
}

AdvisoryFinding advisory(const std::string& id, AdvisoryFinding::State state) {
    return {id, "Advisory " + id, "Look at each one.", state};
}

// Every group at once: the groups come in their fixed order, and within the checks the
// priority list decides, with unlisted checks last and ties kept in the inspection's order.
TEST(FixQueue, OrdersTheSixGroups) {
    ValidationEvidence evidence = evidenceWith({
        check("headings", "Headings", "fail"),
        check("zz-custom", "Custom", "fail"),
        check("tags", "Tags", "fail"),
        check("aa-other", "Other", "fail"),
        check("title", "Title", "fail"),
        check("semantics", "Semantics", "cannot-tell"),
        check("lists", "Lists", "pass"),
        check("forms", "Forms", "not-present"),
        check("visual", "Visual", "unknown-word"),
    });
    evidence.executionStatus = std::string(ValidationEvidence::executionError);
    evidence.machine = MachineValidation{
        "fail", "PDF/UA-1", {rule("7.1", {}), rule("5", {})}, "required", "required"};
    const std::string first = std::string(ReviewCatalog::criteria[0].id);
    const std::string second = std::string(ReviewCatalog::criteria[1].id);
    evidence.reviews = {review(second, "fail"), review(first, "fail")};

    const std::vector<FixIssue> queue =
        FixQueue::issues(inspectionWith({check("text", "Text", "fail")}), evidence,
                         {advisory("advisory-links", AdvisoryFinding::State::toCheck(2))});

    EXPECT_EQ(ids(queue), (std::vector<std::string>{
                              "validation:incomplete",
                              "check:tags",
                              "check:title",
                              "check:headings",
                              "check:zz-custom",
                              "check:aa-other",
                              "rule:ISO 14289-1:20147.11",
                              "rule:ISO 14289-1:201451",
                              "review:" + first,
                              "review:" + second,
                              "check:visual",
                              "check:semantics",
                              "advisory:advisory-links",
                          }))
        << "the output's checks count once evidence exists; the original's \"text\" does not";
}

// The fields of one issue of each kind.
TEST(FixQueue, FillsEachKindOfIssue) {
    ValidationEvidence evidence = evidenceWith({
        check("alternatives", "Alternative text", "fail", "2 figures lack text."),
        check("assistive-technology", "Reader test", "cannot-tell", "Test with a reader."),
    });
    evidence.executionStatus = "error";
    evidence.executionMessage = "The validator stopped.";
    evidence.machine =
        MachineValidation{"fail",
                          "PDF/UA-1",
                          {rule("7.18.1", {"root/document[0]/pages[6](12 0 obj PDPage)",
                                           "root/document[0]/pages[2](8 0 obj PDPage)"})},
                          "required",
                          "required"};
    const std::string criterion = std::string(ReviewCatalog::criteria[3].id);
    evidence.reviews = {review(criterion, "fail", outputHash, "The order is wrong.")};

    const std::vector<FixIssue> queue =
        FixQueue::issues(inspectionWith({}), evidence,
                         {advisory("advisory-color", AdvisoryFinding::State::toCheck(3))});
    ASSERT_EQ(queue.size(), 6u);

    const std::vector<FixIssue> expected{
        {"validation:incomplete", "Independent validation did not complete",
         "The validator stopped.", "Independent validation", State::failing,
         FixTool::of(Kind::checks), false},
        {"check:alternatives", "Alternative text", "2 figures lack text.", "Document check",
         State::failing, FixTool::alternative({"Figure"}), false},
        {"rule:ISO 14289-1:20147.18.11", "PDF/UA \u00B7 7.18.1", "A rule of the standard failed.",
         "Independent validation", State::failing, FixTool::checkedPage(3), false},
        {"review:" + criterion, std::string(ReviewCatalog::criteria[3].title),
         "The order is wrong.", "Recorded review", State::failing, FixTool::of(Kind::review),
         false},
        {"check:assistive-technology", "Reader test", "Test with a reader.", "Document check",
         State::humanReview, FixTool::of(Kind::review), false},
        {"advisory:advisory-color", "Advisory advisory-color", "3 to check. Look at each one.",
         "Advisory check", State::advisory, FixTool::advisories("advisory-color"), false},
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(queue[i], expected[i]) << expected[i].id;
}

TEST(FixQueue, AnIncompleteRunWithoutMessageGetsTheFallbackAndACompleteRunNone) {
    ValidationEvidence evidence = cleanEvidence();
    EXPECT_TRUE(FixQueue::issues(inspectionWith({}), evidence, {}).empty())
        << "a validator run that went to its end is no issue";

    for (const char* status : {"error", "completed", ""}) {
        evidence.executionStatus = status;
        const std::vector<FixIssue> queue = FixQueue::issues(inspectionWith({}), evidence, {});
        ASSERT_EQ(queue.size(), 1u) << status;
        EXPECT_EQ(queue[0].detail,
                  "Validate this document again and read the report before using it.");
    }
}

TEST(FixQueue, KeepsTheLatestReviewOfTheEvidencesOwnOutput) {
    const std::string criterion = std::string(ReviewCatalog::criteria[5].id);
    struct Case {
        const char* name;
        std::vector<ReviewRecord> reviews;
        bool queued;
    };
    const Case cases[] = {
        {"fail then pass", {review(criterion, "fail"), review(criterion, "pass")}, false},
        {"pass then fail", {review(criterion, "pass"), review(criterion, "fail")}, true},
        {"fail for another output", {review(criterion, "fail", earlierHash)}, false},
        {"fail, then pass for another output",
         {review(criterion, "fail"), review(criterion, "pass", earlierHash)},
         true},
        {"not a catalogue criterion", {review("PDF-UNKNOWN", "fail")}, false},
    };
    for (const Case& c : cases) {
        ValidationEvidence evidence = cleanEvidence();
        evidence.reviews = c.reviews;
        EXPECT_EQ(FixQueue::issues(inspectionWith({}), evidence, {}).size(), c.queued ? 1u : 0u)
            << c.name;
    }
}

TEST(FixQueue, FailedRulesOpenTheirLowestPageOrTheChecks) {
    ValidationEvidence evidence = cleanEvidence();
    evidence.machine->failedRules = {rule("1", {"root/document[0]/pages[6](1 0 obj PDPage)",
                                                "root/document[0]/pages[2](2 0 obj PDPage)"}),
                                     rule("2", {"root/document[0]/StructTreeRoot[0]"}),
                                     rule("3", {})};
    evidence.machine->failedRules[2].contexts.reset();
    editInspection(evidence, [](PDFInspection& output) { output.pageCount = 10; });
    const std::vector<FixIssue> queue = FixQueue::issues(inspectionWith({}), evidence, {});
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].tool, FixTool::checkedPage(3));
    EXPECT_EQ(queue[1].tool, FixTool::of(Kind::checks));
    EXPECT_EQ(queue[2].tool, FixTool::of(Kind::checks));
}

// A failed rule whose repair is a tab of the document tools opens that tab, on whatever page it
// failed; any other rule keeps to its checked page.
TEST(FixQueue, FailedRulesOpenTheToolsTabThatRepairsThem) {
    const struct {
        const char* specification;
        const char* clause;
        const char* test;
        std::optional<FixTool> tool;
    } cases[] = {
        {"ISO 14289-1:2014", "5", "1", FixTool::tools("Standard")},
        {"ISO 14289-1:2014", "5", "4", FixTool::tools("Standard")},
        {"ISO 14289-2:2024", "5", "2", FixTool::tools("Standard")},
        {"ISO 14289-1:2014", "7.18.3", "1", FixTool::tools("Navigation")},
        {"ISO 14289-2:2024", "8.9.3.3", "1", FixTool::tools("Navigation")},
        {"ISO 14289-1:2014", "7.18.5", "2", FixTool::tools("Links")},
        {"ISO 14289-1:2014", "7.18.1", "3", FixTool::tools("Forms")},
        {"ISO 14289-2:2024", "8.10.2.3", "1", FixTool::tools("Forms")},
        {"ISO 14289-1:2014", "7.18.5", "1", std::nullopt}, // the Link tag: the structure's
        {"ISO 14289-1:2014", "7.18.1", "1", std::nullopt},
        {"ISO 14289-2:2024", "7.18.3", "1", std::nullopt}, // a clause of the other part
        {"ISO 14289-1:2014", "5.1", "1", std::nullopt},
        {"ISO 19005-1:2005", "5", "1", std::nullopt},
    };
    for (const auto& c : cases) {
        const ValidationRule failed{std::vector<std::string>{"root/document[0]/pages[1](4 0 obj "
                                                             "PDPage)"},
                                    c.specification, c.clause, c.test, "A rule failed."};
        EXPECT_EQ(FixQueue::toolForRule(failed), c.tool)
            << c.specification << " " << c.clause << "-" << c.test;
        ValidationEvidence evidence = cleanEvidence();
        evidence.machine->failedRules = {failed};
        editInspection(evidence, [](PDFInspection& output) { output.pageCount = 10; });
        const std::vector<FixIssue> queue = FixQueue::issues(inspectionWith({}), evidence, {});
        ASSERT_EQ(queue.size(), 1u);
        EXPECT_EQ(queue[0].tool, c.tool.value_or(FixTool::checkedPage(2)))
            << c.specification << " " << c.clause << "-" << c.test;
    }
}

TEST(FixQueue, QueuesOnlyAdvisoriesWithItemsToCheck) {
    using AState = AdvisoryFinding::State;
    const std::vector<AdvisoryFinding> advisories{
        advisory("advisory-bookmarks", AState::toCheck(1)),
        advisory("advisory-links", AState::toCheck(0)),
        advisory("advisory-color", {AdvisoryFinding::Outcome::nothingFlagged, 0}),
        advisory("advisory-language", {AdvisoryFinding::Outcome::unavailable, 0}),
        advisory("advisory-hidden", {AdvisoryFinding::Outcome::off, 0}),
        advisory("advisory-plain", AState::toCheck(12)),
    };
    const std::vector<FixIssue> queue =
        FixQueue::issues(inspectionWith({}), std::nullopt, advisories);
    EXPECT_EQ(ids(queue),
              (std::vector<std::string>{"advisory:advisory-bookmarks", "advisory:advisory-plain"}));
    EXPECT_EQ(queue[1].detail, "12 to check. Look at each one.");
}

TEST(FixQueue, AReviewToolNeedsAValidationFirst) {
    const std::vector<Finding> checks{check("assistive-technology", "Reader", "cannot-tell"),
                                      check("semantics", "Semantics", "fail"),
                                      check("headings", "Headings", "fail")};
    const auto needs = [](const std::vector<FixIssue>& queue) {
        std::vector<bool> out;
        for (const FixIssue& issue : queue)
            out.push_back(issue.needsValidation);
        return out;
    };
    EXPECT_EQ(needs(FixQueue::issues(inspectionWith(checks), std::nullopt, {})),
              (std::vector<bool>{false, true, true}))
        << "headings, semantics, assistive-technology";
    EXPECT_EQ(needs(FixQueue::issues(inspectionWith({}), evidenceWith(checks), {})),
              (std::vector<bool>{false, false, false}));
}

TEST(FixQueue, AnInspectionWithNothingOpenGivesAnEmptyQueue) {
    EXPECT_TRUE(FixQueue::issues(inspectionWith({check("tags", "Tags", "pass"),
                                                 check("forms", "Forms", "not-present")}),
                                 std::nullopt, {})
                    .empty());
}

TEST(FixQueue, StepsWithWrapAround) {
    std::vector<FixIssue> five;
    for (const char* id : {"a", "b", "c", "d", "e"})
        five.push_back({id, "", "", "", State::failing, FixTool::of(Kind::checks), false});
    struct Case {
        const char* name;
        std::optional<std::string> from;
        std::optional<std::int64_t> lastPosition;
        std::int64_t by;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"forward", "b", 2, 1, "c"},
        {"back", "b", 2, -1, "a"},
        {"wraps forward from the last", "e", 5, 1, "a"},
        {"wraps back from the first", "a", 1, -1, "e"},
        {"a long step wraps more than once", "a", 1, -11, "e"},
        {"no current, no position, forward", std::nullopt, std::nullopt, 1, "a"},
        {"no current, no position, back", std::nullopt, std::nullopt, -1, "e"},
        {"no current, no position, zero", std::nullopt, std::nullopt, 0, "a"},
        {"vanished at 3, forward takes its place", "gone", 3, 1, "c"},
        {"vanished at 3, back takes the one before", "gone", 3, -1, "b"},
        {"vanished at 3, only the sign counts", "gone", 3, 4, "c"},
        {"vanished at 1, back wraps to the last", "gone", 1, -1, "e"},
        {"vanished past the end wraps", std::nullopt, 7, 1, "b"},
        {"the position counts only without the id", "d", 1, 1, "e"},
    };
    for (const Case& c : cases) {
        const std::optional<FixIssue> got = FixQueue::step(c.from, c.lastPosition, c.by, five);
        EXPECT_EQ(got ? std::optional<std::string>(got->id) : std::nullopt, c.expected) << c.name;
    }
    EXPECT_FALSE(FixQueue::step("a", 1, 1, {}));
    EXPECT_FALSE(FixQueue::step(std::nullopt, std::nullopt, -1, {}));
}

TEST(FixQueue, FindsTheFirstPosition) {
    std::vector<FixIssue> issues;
    for (const char* id : {"a", "b", "a"})
        issues.push_back({id, "", "", "", State::failing, FixTool::of(Kind::checks), false});
    EXPECT_EQ(FixQueue::position("a", issues), 1);
    EXPECT_EQ(FixQueue::position("b", issues), 2);
    EXPECT_EQ(FixQueue::position("c", issues), std::nullopt);
    EXPECT_EQ(FixQueue::position(std::nullopt, issues), std::nullopt);
}

TEST(FixQueue, MapsEachCheckToItsTool) {
    const std::pair<const char*, FixTool> cases[] = {
        {"tags", FixTool::of(Kind::structure)},
        {"headings", FixTool::of(Kind::structure)},
        {"reading-order", FixTool::of(Kind::structure)},
        {"tables", FixTool::of(Kind::structure)},
        {"continued-table-readers", FixTool::of(Kind::structure)},
        {"lists", FixTool::of(Kind::structure)},
        {"navigation", FixTool::of(Kind::navigation)},
        {"visual", FixTool::of(Kind::colors)},
        {"fonts", FixTool::of(Kind::semantics)},
        {"semantics", FixTool::of(Kind::review)},
        {"assistive-technology", FixTool::of(Kind::review)},
        {"text", FixTool::tools("Text")},
        {"forms", FixTool::tools("Forms")},
        {"button-states", FixTool::tools("Forms")},
        {"links", FixTool::tools("Links")},
        {"tab-order", FixTool::tools("Navigation")},
        {"alternatives", FixTool::alternative({"Figure"})},
        {"formulas", FixTool::alternative({"Formula"})},
        {"advisory-bookmarks", FixTool::advisories("advisory-bookmarks")},
        {"advisory-plain", FixTool::advisories("advisory-plain")},
        {"title", FixTool::of(Kind::inspector)},
        {"language", FixTool::of(Kind::inspector)},
        {"Tags", FixTool::of(Kind::inspector)},
        {"advisory-other", FixTool::of(Kind::inspector)},
        {"", FixTool::of(Kind::inspector)},
    };
    for (const auto& [check, tool] : cases)
        EXPECT_EQ(FixQueue::toolForCheck(check), tool) << check;
    for (std::string_view id : Advisories::ids)
        EXPECT_EQ(FixQueue::toolForCheck(id), FixTool::advisories(std::string(id))) << id;
}

TEST(FixIssue, StatesReadOnlyTheirRawValues) {
    for (State state : {State::failing, State::humanReview, State::advisory})
        EXPECT_EQ(FixIssue::stateNamed(FixIssue::rawValue(state)), state);
    EXPECT_EQ(FixIssue::rawValue(State::humanReview), "Needs human review");
    for (const char* other : {"failing", "Advisory ", ""})
        EXPECT_EQ(FixIssue::stateNamed(other), std::nullopt) << other;
}

} // namespace
} // namespace pelorin::test
