// The tag proposal sheet's state: a tagger run and its cancellation, the acceptance checks in
// their order, and how the proposal's elements are described (depth, text, counts, warnings).

#include "Pelorin/model/drafting/TaggingProposalController.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/structure/PlanTesting.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

using TagController = TaggingProposalController;

TaggingNote reasonNote(const std::string& reason, bool flagged = false) {
    TaggingNote note;
    note.confidence = "high";
    note.reason = reason;
    note.flagged = flagged;
    return note;
}

// An untagged one-page PDF of two text items, and the tagger's valid proposal for it.
struct TaggingRig {
    FakeEngine engine;
    ManualExecutor executor;
    PDFInspection inspection = untagged({contentItem("c1"), contentItem("c2")});
    bool editing = true;
    std::vector<std::pair<Plan, std::map<std::string, TaggingNote>>> accepted;

    TaggingRig() {
        inspection.sha256 = "abc";
        (*inspection.content)[0].text = "Title";
        (*inspection.content)[1].text = "Body";
        engine.tagging.sourceSHA256 = "abc";
        engine.tagging.items = {element("doc", "Document"), element("h", "H1", "doc", {"c1"}),
                                element("p", "P", "doc", {"c2"})};
        engine.tagging.notes = {{"doc", reasonNote("Root")},
                                {"h", reasonNote("Large bold line", true)},
                                {"p", reasonNote("Body text")},
                                {"stray", reasonNote("An id the plan does not hold")}};
    }

    std::unique_ptr<TagController> make() {
        return std::make_unique<TagController>(
            SharedBytes(byteView("%PDF")), inspection, false, [this] { return editing; },
            [this](Plan plan, std::map<std::string, TaggingNote> notes) {
                accepted.emplace_back(std::move(plan), std::move(notes));
            },
            engine, executor);
    }
    void drain() {
        while (executor.runNext()) {
        }
        QCoreApplication::processEvents();
    }
};

TEST(TaggingProposalController, RunShowsTheProposalAndCancelKillsItWithoutDelivering) {
    TaggingRig rig;
    const auto controller = rig.make();
    EXPECT_EQ(rig.executor.pending(), 0U); // opening starts nothing
    controller->generate();
    EXPECT_TRUE(controller->running());
    EXPECT_FALSE(controller->canGenerate());
    rig.drain();
    EXPECT_FALSE(controller->running());
    ASSERT_TRUE(controller->proposal());
    EXPECT_TRUE(controller->canAccept());

    // A second run clears the shown proposal; cancelling it leaves none and says so.
    controller->generate();
    EXPECT_FALSE(controller->proposal());
    controller->cancel();
    EXPECT_FALSE(controller->running());
    EXPECT_EQ(controller->message(), std::string(TagController::cancelledSentence));
    rig.drain(); // the tagger sees its flag set and stops; nothing arrives
    EXPECT_FALSE(controller->proposal());
    EXPECT_EQ(controller->message(), std::string(TagController::cancelledSentence));

    // A failure shows the engine's own sentence, and a new run clears it.
    rig.engine.failure = "The layout tagger took too long.";
    controller->generate();
    rig.drain();
    EXPECT_EQ(controller->message(), std::string("The layout tagger took too long."));
    rig.editing = false;
    controller->generate();
    EXPECT_FALSE(controller->running()); // closed editing starts nothing
}

TEST(TaggingProposalController, AcceptRefusesInOrderAndOtherwiseHandsOverEveryNoteOnce) {
    struct Row {
        const char* name;
        std::function<void(TaggingRig&)> change;
        std::string message;
    };
    const std::vector<Row> rows{
        {"editing closed", [](TaggingRig& rig) { rig.editing = false; }, "Editing is unavailable."},
        {"another version, also tagged",
         [](TaggingRig& rig) {
             rig.inspection.sha256 = "other";
             rig.inspection.nodes = {node("x", "P")};
         },
         "This proposal was made for a different version of the PDF. Propose tags again."},
        {"tagged, also unreasoned",
         [](TaggingRig& rig) {
             rig.inspection.nodes = {node("x", "P")};
             rig.engine.tagging.notes.erase("p");
         },
         "This PDF already has a structure, so a proposal cannot replace it."},
        {"unreasoned, also described",
         [](TaggingRig& rig) {
             rig.engine.tagging.notes.erase("p");
             rig.engine.tagging.items[1].alt = "A title";
         },
         "Every proposed element needs a visible reason. Nothing was changed."},
        {"described", [](TaggingRig& rig) { rig.engine.tagging.items[1].actualText = "Title"; },
         "A proposal cannot contain descriptions or replacement text. Nothing was changed."},
    };
    for (const Row& row : rows) {
        TaggingRig rig;
        row.change(rig);
        const auto controller = rig.make();
        rig.editing = true;
        controller->generate();
        rig.drain();
        row.change(rig); // editing may close after the run
        EXPECT_FALSE(controller->accept()) << row.name;
        EXPECT_EQ(controller->message(), row.message) << row.name;
        EXPECT_TRUE(rig.accepted.empty()) << row.name;
        EXPECT_TRUE(controller->proposal()) << row.name;
    }

    TaggingRig rig;
    const auto controller = rig.make();
    EXPECT_FALSE(controller->accept()); // nothing to accept yet
    controller->generate();
    rig.drain();
    EXPECT_TRUE(controller->accept());
    ASSERT_EQ(rig.accepted.size(), 1U);
    EXPECT_EQ(rig.accepted[0].first, rig.engine.tagging.items);
    EXPECT_EQ(rig.accepted[0].second, rig.engine.tagging.notes); // the stray note included
}

TEST(TaggingProposalController, DepthFollowsParentsToTwelveAndTextJoinsFoundContent) {
    TaggingRig rig;
    Plan& items = rig.engine.tagging.items;
    items = {
        element("a", "Document"),         element("b", "Sect", "a"),
        element("c", "Sect", "b"),        element("d", "P", "c", {"c1", "missing", "empty", "c2"}),
        element("loop1", "Div", "loop2"), element("loop2", "Div", "loop1"),
        element("orphan", "P", "nowhere")};
    // The first item of an id gives its parent: a later "b" below "d" changes nothing.
    items.push_back(element("b", "Div", "d"));
    for (int i = 0; i < 14; ++i)
        items.push_back(
            element("n" + std::to_string(i), "Div", i == 0 ? "a" : "n" + std::to_string(i - 1)));
    PDFContentItem empty = contentItem("empty");
    rig.inspection.content->push_back(empty);
    const auto controller = rig.make();
    controller->generate();
    rig.drain();
    const auto depthOf = [&](const std::string& id) { return controller->depth(find(items, id)); };
    EXPECT_EQ(depthOf("a"), 0);
    EXPECT_EQ(depthOf("d"), 3);
    EXPECT_EQ(depthOf("orphan"), 1);
    EXPECT_EQ(depthOf("loop1"), 12);
    EXPECT_EQ(depthOf("n13"), 12);
    EXPECT_EQ(controller->text(find(items, "d")), "Title Body");
    EXPECT_EQ(controller->text(find(items, "a")), "");
}

TEST(TaggingProposalController, SummaryWarningsAndFlaggedOnly) {
    TaggingRig rig;
    rig.engine.tagging.summary.confidence = {{"high", 3}, {"low", 1}};
    rig.engine.tagging.warnings = {"w1", "w2", "w3", "w4", "w5", "w6"};
    const auto controller = rig.make();
    controller->generate();
    rig.drain();
    EXPECT_EQ(controller->confidenceCounts(), "3 high, 0 medium, 1 low");
    EXPECT_EQ(controller->warnings(), std::vector<std::string>({"w1", "w2", "w3", "w4"}));
    const auto shownIDs = [&] {
        Ids ids;
        for (const StructureItem* item : controller->shownItems())
            ids.push_back(item->id);
        return ids;
    };
    EXPECT_EQ(shownIDs(), Ids({"doc", "h", "p"}));
    controller->setFlaggedOnly(true);
    EXPECT_EQ(shownIDs(), Ids({"h"}));
}

} // namespace
} // namespace pelorin::test
