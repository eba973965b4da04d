// The local review assistant's state: which elements it offers, a run over several batches with
// the checks on every answer, cancellation, and applying the proposals the reviewer switched on.

#include "tests/role_sheets/RoleRig.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

using RoleController = RoleSuggestionsController;

std::vector<std::string> candidateIDs(const RoleController& controller) {
    return idsOf(controller.candidates());
}

std::vector<std::string> proposedIDs(const RoleController& controller) {
    std::vector<std::string> ids;
    for (const LocalRoleSuggestion& proposal : controller.proposals())
        ids.push_back(proposal.elementID);
    return ids;
}

TEST(RoleSuggestionsController, OffersTextElementsOfThePageByContentOrTag) {
    RoleRig rig;
    rig.add(1, "P", 1);      // e1: on page 1 through its content item
    rig.add(1, "H2", 2);     // e2: page 2
    rig.add(1, "Figure", 1); // e3: not a role of the feature
    rig.add(1, "P", 1);      // e4: no label
    rig.labels.erase("e4");
    // e5 holds a child run of a page 3 item; e6 has no content but its tag is on page 3.
    PDFContentItem parent = contentItem("c-parent", "text", {{contentItem("c-child")}});
    parent.page = 3;
    (*parent.children)[0].page = 3;
    rig.inspection.content->push_back(parent);
    rig.plan.push_back(element("e5", "P", "Doc", {"c-child"}));
    rig.plan.push_back(element("e6", "H1", "Doc"));
    PDFNode tag = node("e6", "H1");
    tag.page = 3;
    rig.inspection.nodes.push_back(tag);
    rig.labels["e5"] = "Child run";
    rig.labels["e6"] = "Tagged heading";
    rig.inspection.pageCount = 3;
    const auto controller = rig.make();

    EXPECT_EQ(candidateIDs(*controller), Ids({"e1"}));
    controller->setPage(2);
    EXPECT_EQ(candidateIDs(*controller), Ids({"e2"}));
    controller->setPage(3);
    EXPECT_EQ(candidateIDs(*controller), Ids({"e5", "e6"}));
    controller->setWholeDocument(true);
    EXPECT_EQ(candidateIDs(*controller), Ids({"e1", "e2", "e5", "e6"}));
}

TEST(RoleSuggestionsController, WholeDocumentOffersTheFirstFiveHundredAndPagesStartAtOne) {
    RoleRig rig;
    rig.add(650);
    const auto controller = rig.make();
    controller->setWholeDocument(true);
    const auto offered = controller->candidates();
    ASSERT_EQ(offered.size(), 500U);
    EXPECT_EQ(offered.front().id, "e1");
    EXPECT_EQ(offered.back().id, "e500");

    RoleRig empty;
    empty.inspection.pageCount = 0;
    const auto none = empty.make();
    EXPECT_EQ(none->pageCount(), 1);
    EXPECT_FALSE(none->canRun()); // no candidates
}

TEST(RoleSuggestionsController, RunListsChangedRolesBatchByBatchAndSelectsNothing) {
    RoleRig rig;
    rig.add(20); // three batches: 8, 8, 4
    rig.model.reply(roleAnswer({roleProposal("e1", "H1"), roleProposal("e2", "P")}));
    rig.model.reply(roleAnswer({}));
    rig.model.reply(roleAnswer({roleProposal("e17", "H2")}));
    const auto controller = rig.make();
    ASSERT_TRUE(controller->canRun());

    controller->run();
    EXPECT_TRUE(controller->running());
    EXPECT_EQ(controller->total(), 3U);
    EXPECT_EQ(controller->progressText(), "Reviewing batch 1 of 3\u2026");
    rig.step();
    EXPECT_EQ(controller->completed(), 1U);
    EXPECT_EQ(controller->progressText(), "Reviewing batch 2 of 3\u2026");
    EXPECT_EQ(rig.model.requests().size(), 1U); // the next batch waits for this one
    rig.drain();

    EXPECT_FALSE(controller->running());
    EXPECT_EQ(proposedIDs(*controller), Ids({"e1", "e17"})); // e2 keeps its role: dropped
    EXPECT_TRUE(controller->selected().empty());
    EXPECT_EQ(controller->message(), std::string(RoleController::reviewSentence));
    EXPECT_EQ(rig.model.requests().size(), 3U);
}

TEST(RoleSuggestionsController, RunEndsWithTheSentenceOfItsOutcome) {
    struct Row {
        const char* name;
        std::vector<json::Value> second; // the answer to batch 2
        std::string message;
        Ids kept;
        std::size_t requests;
    };
    std::vector<json::Value> nine;
    for (int i = 9; i <= 17; ++i)
        nine.push_back(roleProposal("e" + std::to_string(i), "H3"));
    const std::vector<Row> rows{
        {"only current roles", {roleProposal("e9", "P")}, RoleController::noChangesSentence, {}, 3},
        {"nine proposals", nine, RoleController::tooManySentence, {}, 2},
        {"an id of another batch",
         {roleProposal("e1", "H1")},
         "The model returned an unsupported suggestion. Nothing was changed.",
         {},
         2},
    };
    for (const Row& row : rows) {
        RoleRig rig;
        rig.add(20);
        rig.model.reply(roleAnswer({roleProposal("e1", "P")}));
        rig.model.reply(roleAnswer(row.second));
        rig.model.reply(roleAnswer({}));
        const auto controller = rig.make();
        controller->run();
        rig.drain();
        EXPECT_EQ(controller->message(), row.message) << row.name;
        EXPECT_EQ(proposedIDs(*controller), row.kept) << row.name;
        EXPECT_EQ(rig.model.requests().size(), row.requests) << row.name;
        EXPECT_FALSE(controller->running()) << row.name;
    }

    // Earlier batches' proposals stay when a later answer is refused.
    RoleRig rig;
    rig.add(20);
    rig.model.reply(roleAnswer({roleProposal("e2", "H1")}));
    rig.model.reply(roleAnswer(nine));
    const auto controller = rig.make();
    controller->run();
    rig.drain();
    EXPECT_EQ(controller->message(), std::string(RoleController::tooManySentence));
    EXPECT_EQ(proposedIDs(*controller), Ids({"e2"}));
}

TEST(RoleSuggestionsController, CancellingKeepsFinishedBatchesAndTheOpenRequestNeverDelivers) {
    RoleRig rig;
    rig.add(40); // five batches of eight
    rig.model.reply(roleAnswer({roleProposal("e1", "H1")}));
    rig.model.reply(roleAnswer({roleProposal("e9", "H2")}));
    rig.model.reply(roleAnswer({roleProposal("e17", "H3")}));
    const auto controller = rig.make();
    controller->run();
    rig.step();
    rig.step();
    ASSERT_EQ(controller->progressText(), "Reviewing batch 3 of 5\u2026");

    controller->cancel();
    EXPECT_FALSE(controller->running());
    EXPECT_EQ(controller->message(), std::string(RoleController::cancelledSentence));
    rig.drain(); // batch 3's request was waiting: it sees its flag set and delivers nothing
    EXPECT_EQ(proposedIDs(*controller), Ids({"e1", "e9"}));
    EXPECT_EQ(controller->message(), std::string(RoleController::cancelledSentence));
    EXPECT_EQ(rig.model.requests().size(), 2U);
}

TEST(RoleSuggestionsController, ClosedGateShowsItsSentenceAndOffersNoRun) {
    RoleRig rig;
    rig.add(3);
    rig.model.setAvailability(LanguageModelAvailability::notEligible);
    const auto controller = rig.make();
    EXPECT_TRUE(controller->gateKnown());
    EXPECT_EQ(controller->gate(), unavailableSentence(LanguageModelAvailability::notEligible));
    EXPECT_FALSE(controller->canRun());
}

TEST(RoleSuggestionsController, ApplyHandsOverOnlySwitchedOnProposalsOrKeepsThePlan) {
    struct Row {
        const char* name;
        bool editing;
        std::optional<std::string> refusal;
        std::optional<std::string> message; // none when the plan is handed over
    };
    const std::vector<Row> rows{
        {"applied", true, std::nullopt, std::nullopt},
        {"editing closed", false, std::nullopt, "Editing is unavailable."},
        {"workspace refuses", true, "The workspace is busy.", "The workspace is busy."},
    };
    for (const Row& row : rows) {
        RoleRig rig;
        rig.add(3);
        rig.model.reply(roleAnswer({roleProposal("e1", "H1"), roleProposal("e2", "H2")}));
        const auto controller = rig.make();
        controller->run();
        rig.drain();
        controller->setSelected("e2", true);
        rig.editing = row.editing;
        rig.refusal = row.refusal;
        EXPECT_EQ(controller->canApply(), row.editing) << row.name;
        EXPECT_EQ(controller->apply(), !row.message) << row.name;
        if (row.message) {
            EXPECT_TRUE(rig.applied.empty()) << row.name;
            EXPECT_EQ(controller->message(), row.message) << row.name;
            continue;
        }
        ASSERT_EQ(rig.applied.size(), 1U);
        Plan expected = controller->plan();
        find(expected, "e2").role = "H2";
        EXPECT_EQ(rig.applied.front(), expected); // e1 stays a paragraph
    }
}

TEST(RoleSuggestionsController, ApplyRefusesAPlanThatFailsValidation) {
    RoleRig rig;
    rig.add(2);
    // Content the plan does not cover makes every plan for this PDF invalid.
    PDFContentItem stray = contentItem("stray");
    stray.text = "Loose";
    rig.inspection.content->push_back(stray);
    rig.model.reply(roleAnswer({roleProposal("e1", "H1")}));
    const auto controller = rig.make();
    controller->run();
    rig.drain();
    controller->setSelected("e1", true);
    EXPECT_FALSE(controller->apply());
    EXPECT_TRUE(rig.applied.empty());
    ASSERT_TRUE(controller->message());
    EXPECT_NE(*controller->message(), RoleController::reviewSentence);
}

TEST(RoleSuggestionsController, ScopeChangeClearsProposalsSelectionAndMessage) {
    RoleRig rig;
    rig.add(2);
    rig.model.reply(roleAnswer({roleProposal("e1", "H1")}));
    const auto controller = rig.make();
    controller->run();
    rig.drain();
    controller->setSelected("e1", true);
    controller->setWholeDocument(true);
    EXPECT_TRUE(controller->proposals().empty());
    EXPECT_TRUE(controller->selected().empty());
    EXPECT_FALSE(controller->message());
}

} // namespace
} // namespace pelorin::test
