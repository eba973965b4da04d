// The guided first document's bar as a value: which step it shows for every value the model may
// hold, where Back and Next lead, which actions can run and what each action does.

#include "Pelorin/model/panels/WalkthroughBarState.h"

#include "core/guidance/FirstRunWalkthrough.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

using Action = WalkthroughStep::Action;
using Gates = WalkthroughBarState::Gates;
using Step = std::optional<std::int64_t>;

const Gates free{.busy = false, .agentControl = false, .canValidate = true, .hasEvidence = true};

TEST(WalkthroughBarState, ShowsTheStepOfEveryValueTheModelMayHold) {
    struct Case {
        Step step;
        std::size_t index;
        const char* heading;
        const char* button;
        bool backEnabled;
        const char* forward;
        bool skipShown;
        Step afterBack;
        Step afterForward;
    };
    const Case cases[] = {
        // The bar without a value stands at the second step, as after the sample opened.
        {std::nullopt, 1, "Step 2 of 5: See issues", "Show Checks", false, "Next", true,
         std::nullopt, std::nullopt},
        {1, 1, "Step 2 of 5: See issues", "Show Checks", false, "Next", true, 1, 2},
        {2, 2, "Step 3 of 5: Repair", "Show Inspector", true, "Next", true, 1, 3},
        {3, 3, "Step 4 of 5: Validate", "Validate", true, "Next", true, 2, 4},
        {4, 4, "Step 5 of 5: Review", "Open review", true, "Finish", false, 3, std::nullopt},
        // Values the walkthrough never sets stay within the five steps.
        {0, 0, "Step 1 of 5: Open", "Open the sample", false, "Next", true, 0, 1},
        {-3, 0, "Step 1 of 5: Open", "Open the sample", false, "Next", true, -3, std::nullopt},
        {9, 4, "Step 5 of 5: Review", "Open review", true, "Finish", false, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading + std::string(" from ") +
                     (c.step ? std::to_string(*c.step) : "none"));
        const WalkthroughBarState state = WalkthroughBarState::of(c.step, free);
        EXPECT_EQ(state.index, c.index);
        EXPECT_EQ(state.step, FirstRunWalkthrough::steps()[c.index]);
        EXPECT_EQ(state.heading, c.heading);
        EXPECT_EQ(state.step.button, c.button);
        EXPECT_EQ(state.backEnabled, c.backEnabled);
        EXPECT_EQ(state.forwardTitle, c.forward);
        EXPECT_EQ(state.skipShown, c.skipShown);
        EXPECT_EQ(WalkthroughBarState::back(c.step), c.afterBack);
        EXPECT_EQ(WalkthroughBarState::forward(c.step), c.afterForward);
    }
}

TEST(WalkthroughBarState, ActionsRunOnlyWhenTheirToolCan) {
    const Gates busy{
        .busy = true, .agentControl = false, .canValidate = false, .hasEvidence = true};
    const Gates agent{
        .busy = false, .agentControl = true, .canValidate = false, .hasEvidence = true};
    const Gates unvalidated{
        .busy = false, .agentControl = false, .canValidate = true, .hasEvidence = false};
    struct Case {
        const char* name;
        Gates gates;
        bool opening; // openSample, showIssues and showRepair alike
        bool validate;
        bool review;
    };
    const Case cases[] = {
        {"free", free, true, true, true},
        {"busy", busy, false, false, false},
        {"agent", agent, true, false, false},
        {"not validated", unvalidated, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Action action : {Action::openSample, Action::showIssues, Action::showRepair})
            EXPECT_EQ(WalkthroughBarState::enabled(action, c.gates), c.opening);
        EXPECT_EQ(WalkthroughBarState::enabled(Action::validate, c.gates), c.validate);
        EXPECT_EQ(WalkthroughBarState::enabled(Action::review, c.gates), c.review);
        EXPECT_EQ(WalkthroughBarState::of(4, c.gates).actionEnabled, c.review);
    }
}

TEST(WalkthroughBarState, AnnouncesAChangedStepOnlyOnceTheBarWasShown) {
    const WalkthroughBarState repair = WalkthroughBarState::of(2, free);
    EXPECT_FALSE(repair.announcement(false));
    EXPECT_EQ(repair.announcement(true),
              "Step 3 of 5. Repair. In the Inspector, add a title and language, make the heading "
              "level 1, describe the figure, then choose Apply to draft.");
}

TEST(WalkthroughBarState, OnlyTheSampleKeepsTheWalkthroughRunning) {
    EXPECT_TRUE(WalkthroughBarState::keepsRunning(currentProject({}, "Welcome-to-Pelorin.pdf")));
    EXPECT_FALSE(WalkthroughBarState::keepsRunning(currentProject({}, "Annual report.pdf")));
    EXPECT_FALSE(WalkthroughBarState::keepsRunning(currentProject({}, "welcome-to-pelorin.pdf")));
    EXPECT_FALSE(WalkthroughBarState::keepsRunning(std::nullopt));
}

class WalkthroughBarActions : public ModelFixture {};

TEST_F(WalkthroughBarActions, EachActionOpensItsTool) {
    openStored(currentProject());
    model.setSidebarSection("Structure");
    model.setShowInspector(false);

    WalkthroughBarState::perform(Action::showIssues, model);
    EXPECT_EQ(model.sidebarSection(), "Checks");

    WalkthroughBarState::perform(Action::showRepair, model);
    EXPECT_EQ(model.sidebarSection(), "Structure");
    EXPECT_TRUE(model.showInspector());

    WalkthroughBarState::perform(Action::review, model);
    EXPECT_TRUE(model.showReview());

    WalkthroughBarState::perform(Action::validate, model);
    EXPECT_TRUE(model.busy()) << "validation started";
}

} // namespace
} // namespace pelorin::test
