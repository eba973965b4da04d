#include "Pelorin/model/panels/FixQueueBarState.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

using IssueState = FixIssue::State;

FixIssue issue(std::string id, IssueState state = IssueState::failing,
               bool needsValidation = false) {
    return {id,
            "Title " + id,
            "Detail " + id,
            "Document check",
            state,
            FixTool::of(FixTool::Kind::structure),
            needsValidation};
}

std::vector<FixIssue> queueOf(int count) {
    std::vector<FixIssue> issues;
    for (int i = 1; i <= count; ++i)
        issues.push_back(issue("check:" + std::to_string(i)));
    return issues;
}

TEST(FixQueueBarState, ShowsTheQueueAndEnablesWhatCanRun) {
    struct Case {
        const char* name;
        std::vector<FixIssue> issues;
        std::optional<std::string> id;
        bool canStep;
        std::string heading;
        std::optional<std::string> chip;
        bool previous, open, next;
        std::vector<std::string> details;
    };
    const Case cases[] = {
        {"empty queue",
         {},
         std::nullopt,
         true,
         "0 open issues",
         std::nullopt,
         false,
         false,
         false,
         {FixQueueBarState::noFindings}},
        {"one issue, selected",
         queueOf(1),
         "check:1",
         true,
         "Issue 1 of 1",
         "Failing",
         false,
         true,
         true,
         {"Document check: Title check:1", "Detail check:1"}},
        {"one issue, none chosen yet",
         queueOf(1),
         std::nullopt,
         true,
         "1 open issue",
         std::nullopt,
         false,
         false,
         true,
         {FixQueueBarState::noLongerReported}},
        {"the current issue was repaired",
         queueOf(3),
         "check:9",
         true,
         "3 open issues",
         std::nullopt,
         true,
         false,
         true,
         {FixQueueBarState::noLongerReported}},
        {"third of five",
         queueOf(5),
         "check:3",
         true,
         "Issue 3 of 5",
         "Failing",
         true,
         true,
         true,
         {"Document check: Title check:3", "Detail check:3"}},
        {"the gate is closed",
         queueOf(5),
         "check:3",
         false,
         "Issue 3 of 5",
         "Failing",
         false,
         false,
         false,
         {"Document check: Title check:3", "Detail check:3"}},
        {"needs validation",
         {issue("check:semantics", IssueState::humanReview, true), issue("check:b")},
         "check:semantics",
         true,
         "Issue 1 of 2",
         "Needs human review",
         true,
         false,
         true,
         {"Document check: Title check:semantics", "Detail check:semantics",
          FixQueueBarState::validateFirst}},
        {"advisory",
         {issue("advisory:x", IssueState::advisory)},
         "advisory:x",
         true,
         "Issue 1 of 1",
         "Advisory",
         false,
         true,
         true,
         {"Document check: Title advisory:x", "Detail advisory:x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FixQueueBarState state = FixQueueBarState::of(c.issues, c.id, c.canStep);
        EXPECT_EQ(state.heading, c.heading);
        EXPECT_EQ(state.chip, c.chip);
        EXPECT_EQ(state.previousEnabled, c.previous);
        EXPECT_EQ(state.openToolEnabled, c.open);
        EXPECT_EQ(state.nextEnabled, c.next);
        EXPECT_EQ(state.details, c.details);
    }
}

TEST(FixQueueBarState, AnnouncesAChangeToAnIssueInTheQueueOnly) {
    const FixQueueBarState second = FixQueueBarState::of(queueOf(5), "check:2", true);
    EXPECT_EQ(second.announcement(true, "check:1"), "Issue 2 of 5. Title check:2. Failing");
    EXPECT_EQ(second.announcement(true, std::nullopt), "Issue 2 of 5. Title check:2. Failing");
    EXPECT_EQ(second.announcement(false, "check:1"), std::nullopt) << "the bar just appeared";
    EXPECT_EQ(second.announcement(true, "check:2"), std::nullopt) << "nothing changed";
    EXPECT_EQ(FixQueueBarState::of(queueOf(5), "check:9", true).announcement(true, "check:2"),
              std::nullopt)
        << "an id no issue has";
    EXPECT_EQ(FixQueueBarState::of({}, std::nullopt, true).announcement(true, "check:2"),
              std::nullopt);
}

} // namespace
} // namespace pelorin::test
