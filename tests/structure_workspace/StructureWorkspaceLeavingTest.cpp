// Saving and leaving the structure workspace, the results its hosted sheets hand back, the
// pending artifact and the overlay rebuilt from the plan.

#include "tests/structure_workspace/WorkspaceFixture.h"

#include "core/base/LocalError.h"

#include <algorithm>
#include <thread>

namespace pelorin::test {
namespace {

// Message of the LocalError a result throws while host.editing is false. The refusal scripted for
// saveDraft further down has its own wording, so the two cannot be confused.
constexpr const char* unavailable = "Editing is unavailable.";

// Counts the close requests and whether the text tools were already open at each.
struct Closes {
    int count = 0;
    // A running sum of host.textToolOpenings read at each close, so zero means that no close so
    // far came after the tools had opened.
    int toolsOpenAtClose = 0;
};

class LeavingTest : public WorkspaceTest {
protected:
    Closes closes;

    void SetUp() override {
        // Connected without a receiver object, so the lambda runs inside the signal itself. That
        // is why it sees how many times the tools had opened at the very moment of the close.
        QObject::connect(&model, &StructureWorkspaceModel::closeRequested, [this] {
            ++closes.count;
            closes.toolsOpenAtClose += host.textToolOpenings;
        });
    }
};

// Returns the message of the LocalError that the call throws, or an empty string when it returns
// normally, so a missing refusal fails the comparison with the expected sentence. An exception of
// another kind passes through and fails the test.
std::string thrownBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const LocalError& error) {
        return error.what();
    }
    return {};
}

TEST_F(LeavingTest, saveWritesOnlyAChangedPlan) {
    start(taggedProject(), "p1");
    // Empty texts and spans of 1 count as absent: the plan is unchanged.
    model.setAlt("");
    // Saving an unchanged plan still closes the workspace; only the write is skipped.
    model.saveDraft();
    EXPECT_TRUE(host.writes.empty());
    EXPECT_EQ(closes.count, 1);

    // A second start reloads the plan into the same model, while host.writes and closes carry on.
    // That is why one write and two closes are expected at the end.
    start(taggedProject(), "p1");
    model.setAlt("Opening paragraph");
    model.saveDraft();
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(find(host.writes[0].first, "p1").alt, "Opening paragraph");
    // No notes are passed as none.
    EXPECT_EQ(host.writes[0].second, std::nullopt);
    EXPECT_EQ(closes.count, 2);
}

TEST_F(LeavingTest, saveDraftPassesTheNotesAndStaysOpenOnARefusal) {
    start(taggedProject(), "p1");
    TaggingNote note;
    note.confidence = "high";
    // Handing the current plan back with a note leaves the plan as it is and puts a note into the
    // model, so the later write has one to pass on.
    model.proposalResult(model.plan(), {{"p1", note}});
    model.setAlt("Opening paragraph");
    host.refusal = "Editing is currently unavailable.";
    model.saveDraft();
    EXPECT_EQ(model.error(), "Editing is currently unavailable.");
    EXPECT_EQ(closes.count, 0);

    // The same call goes through once the host stops refusing, without the text being typed again:
    // the refused attempt must leave the pending edit in place. One write in total shows that the
    // refusal recorded none.
    host.refusal.reset();
    model.saveDraft();
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].second, (std::map<std::string, TaggingNote>{{"p1", note}}));
    EXPECT_EQ(closes.count, 1);
}

TEST_F(LeavingTest, cancelClosesAtOnceOnlyWhenNothingChanged) {
    struct Case {
        const char* name;
        std::function<void(StructureWorkspaceModel&)> edit;
        bool confirms;
    };
    // Each row starts from a fresh plan. Fields that cannot be applied count as a change as well,
    // because closing at once would lose what was typed.
    const Case cases[] = {
        {"unchanged", [](auto&) {}, false},
        {"emptyTextsOnly", [](auto& m) { m.setActualText(""); }, false},
        {"changedPlan", [](auto& m) { m.move(1); }, true},
        {"typedChange", [](auto& m) { m.setAlt("Opening paragraph"); }, true},
        {"invalidFields", [](auto& m) { m.setLanguage("not a language"); }, true},
    };
    for (const Case& row : cases) {
        // Resets the counts for each row, so the expected 0 or 1 is about this cancel alone.
        closes = {};
        start(taggedProject(), "p1");
        row.edit(model);
        model.cancel();
        EXPECT_EQ(model.confirmLeaving(), row.confirms) << row.name;
        // Exactly one of two things happens: the confirmation is shown and nothing closes, or the
        // workspace closes once without asking.
        EXPECT_EQ(closes.count, row.confirms ? 0 : 1) << row.name;
        EXPECT_TRUE(host.writes.empty()) << row.name;
    }
}

TEST_F(LeavingTest, theConfirmationSavesDiscardsOrKeepsEditing) {
    start(taggedProject(), "p1");
    model.setLanguage("not a language");
    model.cancel();
    ASSERT_TRUE(model.confirmLeaving());
    // "Save draft" fails again: the workspace stays open with the message.
    model.confirmSave();
    EXPECT_FALSE(model.confirmLeaving());
    EXPECT_EQ(closes.count, 0);
    EXPECT_EQ(model.error(), badLanguage);

    // The invalid language is still in the field after the failed save, so cancel asks again.
    // Keeping editing only takes the confirmation away.
    model.cancel();
    model.keepEditing();
    EXPECT_FALSE(model.confirmLeaving());
    EXPECT_EQ(closes.count, 0);

    // With a language that can be applied, the same button now writes the plan and closes.
    model.setLanguage("en-GB");
    model.cancel();
    model.confirmSave();
    EXPECT_EQ(closes.count, 1);
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(find(host.writes[0].first, "p1").language, "en-GB");

    start(taggedProject(), "p1");
    model.move(1);
    model.cancel();
    model.discardChanges();
    EXPECT_EQ(closes.count, 2);
    // Still the single write from the save above: discarding closes without writing the moved
    // paragraph.
    EXPECT_EQ(host.writes.size(), 1u);
}

// Nothing has changed, so openOCR closes at once, but the tools open only on the next turn of the
// event loop. Opening them inside the close would put them over a workspace that is still leaving.
TEST_F(LeavingTest, theWayToTheTextToolsOpensThemAfterTheClose) {
    start(taggedProject(), "p1");
    model.openOCR();
    EXPECT_EQ(closes.count, 1);
    EXPECT_EQ(closes.toolsOpenAtClose, 0);
    EXPECT_EQ(host.textToolOpenings, 0);
    // The model has already let go of the action when it is queued, which is why the second
    // deliver below cannot open the tools again.
    EXPECT_FALSE(model.hasAfterLeaving());
    deliver();
    EXPECT_EQ(host.textToolOpenings, 1);
    deliver();
    EXPECT_EQ(host.textToolOpenings, 1);
}

TEST_F(LeavingTest, keepEditingDropsTheWayToTheTextTools) {
    start(taggedProject(), "p1");
    // The move is needed to make openOCR ask first. On an unchanged plan it would leave at once
    // and there would be no confirmation to keep editing from.
    model.move(1);
    model.openOCR();
    ASSERT_TRUE(model.confirmLeaving());
    EXPECT_TRUE(model.hasAfterLeaving());
    model.keepEditing();
    EXPECT_FALSE(model.hasAfterLeaving());

    // The plan is still changed, so cancel asks again. This time the workspace is left by the
    // plain way, and the dropped action must not come back with it.
    model.cancel();
    model.discardChanges();
    deliver();
    EXPECT_EQ(closes.count, 1);
    EXPECT_EQ(host.textToolOpenings, 0);
}

// A failed save closes the confirmation but remembers where the user was going. A later cancel is
// a new, plain request to leave and clears it, whether the leaving then ends in a discard (first
// half) or in a successful save (second half).
TEST_F(LeavingTest, aFailedSaveInTheConfirmationKeepsTheWayUntilCancel) {
    start(taggedProject(), "p1");
    model.setLanguage("not a language");
    model.openOCR();
    model.confirmSave();
    EXPECT_TRUE(model.hasAfterLeaving());
    model.cancel();
    EXPECT_FALSE(model.hasAfterLeaving());
    model.discardChanges();
    deliver();
    EXPECT_EQ(host.textToolOpenings, 0);

    start(taggedProject(), "p1");
    model.setLanguage("not a language");
    model.openOCR();
    model.confirmSave();
    model.setLanguage("en-GB");
    model.cancel();
    model.confirmSave();
    // Delivering the queued events matters here: without it the count would be zero even if the
    // action had been queued by mistake.
    deliver();
    EXPECT_EQ(host.textToolOpenings, 0);
}

TEST_F(LeavingTest, savingFromTheConfirmationRunsTheWayToTheTextTools) {
    start(taggedProject(), "p1");
    model.move(1);
    model.openOCR();
    // The save succeeds, so the write and the close happen within this call, while the tools wait
    // for deliver as they do on an unchanged plan.
    model.confirmSave();
    EXPECT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(closes.count, 1);
    deliver();
    EXPECT_EQ(host.textToolOpenings, 1);
}

// A hosted sheet works on the plan, so typed values must be in it before the sheet opens. While a
// field cannot be applied, the sheet stays closed.
TEST_F(LeavingTest, openingAHostedSheetAppliesTheFieldsFirst) {
    start(taggedProject(), "p1");
    model.setLanguage("not a language");
    model.open(StructureWorkspaceModel::HostedSheet::regions);
    EXPECT_FALSE(model.showing(StructureWorkspaceModel::HostedSheet::regions));
    model.setLanguage("en");
    model.open(StructureWorkspaceModel::HostedSheet::regions);
    EXPECT_TRUE(model.showing(StructureWorkspaceModel::HostedSheet::regions));
    // Nobody called apply: open itself put the typed language into the plan.
    EXPECT_EQ(planned("p1").language, "en");
    model.close(StructureWorkspaceModel::HostedSheet::regions);
    EXPECT_FALSE(model.showing(StructureWorkspaceModel::HostedSheet::regions));
}

TEST_F(LeavingTest, resultsRefusedWhileEditingIsUnavailable) {
    start(untaggedProject(), "img");
    // Turned off only after start, so there is a prepared plan whose results can be refused.
    host.editing = false;
    // Copies, not references, so the results are worked out from the state before the calls, as a
    // sheet would hold them.
    const Plan plan = model.plan();
    const PDFInspection inspection = *host.open->inspection;
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"suggestions", [&] { model.suggestionResult(plan); }},
        {"region", [&] { model.regionResult(plan, "a"); }},
        {"table", [&] { model.tableResult(plan, inspection); }},
        {"image", [&] { model.imageResult("img", "Company logo"); }},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(thrownBy(row.call), unavailable) << row.name;
        // The region row names "a" as its target, so an unchanged selection shows that the refusal
        // comes before the selection moves.
        EXPECT_EQ(model.selected(), "img") << row.name;
        EXPECT_EQ(planned("img").alt, std::nullopt) << row.name;
    }
    // The grouping sheet's result does not ask.
    Plan grouped = plan;
    find(grouped, "b").role = "H1";
    model.groupingResult(grouped);
    EXPECT_EQ(planned("b").role, "H1");
}

TEST_F(LeavingTest, resultsThatDoNotValidateChangeNothing) {
    start(untaggedProject(), "img");
    Plan broken = model.plan();
    // The draft already holds an "a", so this second one makes the identifiers collide.
    broken.push_back(element("a", "P", "doc"));
    const std::string duplicate = "Structure elements must have unique identifiers.";
    const PDFInspection inspection = *host.open->inspection;
    EXPECT_EQ(thrownBy([&] { model.groupingResult(broken); }), duplicate);
    EXPECT_EQ(thrownBy([&] { model.tableResult(broken, inspection); }), duplicate);
    // "a" is a paragraph, so the description is refused for its role, although the element exists.
    EXPECT_EQ(thrownBy([&] { model.imageResult("a", "Intro"); }),
              "Only a Figure or Formula element can take this description. Change its role "
              "first.");
    EXPECT_EQ(model.plan(), *untaggedProject().edits.structure);
    // These failures are thrown to the sheet that handed the result over. They do not become the
    // workspace's own message.
    EXPECT_EQ(model.error(), std::nullopt);
}

TEST_F(LeavingTest, tableResultValidatesAgainstTheInspectionItWasHanded) {
    start(untaggedProject(), "img");
    Plan plan = model.plan();
    find(plan, "b").role = "H2";
    // An inspection with other content: the same plan no longer assigns every item.
    PDFInspection handed = *host.open->inspection;
    handed.content->push_back(textItem("extra", 1, "Extra"));
    EXPECT_EQ(thrownBy([&] { model.tableResult(plan, handed); }),
              "Assign every page-content item exactly once.");
    // The same plan is accepted with the open document's inspection, so the refusal above came
    // from the inspection handed over and not from the plan.
    model.tableResult(plan, *host.open->inspection);
    EXPECT_EQ(planned("b").role, "H2");
}

TEST_F(LeavingTest, regionResultSelectsItsTargetWithoutApplyingTheFieldsLeft) {
    start(untaggedProject(), "a");
    Plan plan = model.plan();
    find(plan, "b").role = "H1";
    // Typed but never applied. The result replaces the plan and reloads the fields from it, so
    // this text is gone even though the selection stays on "a".
    model.setAlt("typed for a");
    model.regionResult(plan, std::nullopt);
    EXPECT_EQ(model.selected(), "a");
    EXPECT_EQ(model.alt(), "");

    find(plan, "c").role = "H2";
    model.setAlt("typed for a");
    // With a target the selection moves to "c". The text left in the fields of "a" must not be
    // written on the way, as an ordinary change of selection might suggest.
    model.regionResult(plan, "c");
    EXPECT_EQ(model.selected(), "c");
    EXPECT_EQ(model.role(), "H2");
    EXPECT_FALSE(model.restoringSelection());
    EXPECT_EQ(planned("a").alt, std::nullopt);
    EXPECT_EQ(planned("b").role, "H1");
}

TEST_F(LeavingTest, imageResultsActOnThePlanAsItIsWhenCalled) {
    start(untaggedProject(), "img");
    // The surrounding spaces and the line break are trimmed before the text reaches the plan. The
    // selected element's field is reloaded with the trimmed text too.
    model.imageResult("img", "  Company logo\n");
    EXPECT_EQ(planned("img").alt, "Company logo");
    EXPECT_EQ(model.alt(), "Company logo");
    // Changes made while the sheet stays open survive the next result.
    select("b");
    // Moves "b" before "a", giving the order doc, b, a. Index 1 must still be "b" after the next
    // image result, which would fail if that result restored an earlier plan.
    model.move(-1);
    model.imageResult("img", "Logo of the company");
    EXPECT_EQ(planned("img").alt, "Logo of the company");
    EXPECT_EQ(planIDs()[1], "b");
}

TEST_F(LeavingTest, proposalResultReplacesPlanNotesAndSelection) {
    start(untaggedProject(), "b");
    model.move(1);
    ASSERT_TRUE(model.error() == std::nullopt);
    TaggingNote flagged;
    flagged.confidence = "low";
    flagged.flagged = true;
    // Leaves a field that cannot be applied, so the proposal has to get past it and clear any
    // message it caused.
    model.setLanguage("not a language");
    EXPECT_FALSE(model.apply());

    // An empty plan leaves nothing to select. The notes are taken as given, even one for an
    // element the plan does not have.
    model.proposalResult({}, {{"x", flagged}});
    EXPECT_TRUE(model.plan().empty());
    EXPECT_EQ(model.selected(), std::nullopt);
    EXPECT_EQ(model.error(), std::nullopt);
    EXPECT_EQ(model.notes().size(), 1u);

    Plan proposed = *untaggedProject().edits.structure;
    model.proposalResult(proposed, {{"a", flagged}});
    EXPECT_EQ(model.selected(), "doc");
    // The notes are replaced and not merged: the one for "x" went with the previous proposal.
    EXPECT_EQ(model.notes().count("x"), 0u);
    // Row 0 is the document root and row 1 is "a", whose note is flagged.
    EXPECT_TRUE(rows()[1].flagged);

    // The first element already selected: its fields are reloaded.
    model.setRole("H1");
    proposed.front().alt = "Whole report";
    model.proposalResult(proposed, {});
    EXPECT_EQ(model.selected(), "doc");
    EXPECT_EQ(model.role(), "Document");
    EXPECT_EQ(model.alt(), "Whole report");
}

TEST_F(LeavingTest, suggestionResultIsTakenAsHandedOver) {
    start(untaggedProject(), "img");
    Plan plan = model.plan();
    find(plan, "a").role = "H1";
    model.suggestionResult(plan);
    EXPECT_EQ(planned("a").role, "H1");
}

TEST_F(LeavingTest, aPendingArtifactIsMarkedOnceAndSelected) {
    // "c2" is a content item and not an element. Paragraph "b" holds it, so "b" is the element
    // that changes role and is selected.
    host.pendingArtifact = "c2";
    start(untaggedProject());
    EXPECT_EQ(host.pendingArtifact, std::nullopt);
    EXPECT_EQ(planned("b").role, "Artifact");
    EXPECT_EQ(model.selected(), "b");
    EXPECT_EQ(model.role(), "Artifact");
    EXPECT_EQ(model.error(), std::nullopt);
}

// The request is the sheet's from the moment it opens: closed while the plan is prepared, it
// does not wait for the next sheet; kept, it is marked once the plan arrives.
TEST_F(LeavingTest, aPendingArtifactIsTakenWhenTheSheetOpens) {
    // Preparation is now queued in host.laterPreparation and runs only when the test asks, which
    // keeps the workspace in the state before its plan arrives.
    host.preparesLater = true;
    host.pendingArtifact = "c2";
    start(untaggedProject());
    EXPECT_EQ(host.pendingArtifact, std::nullopt);
    EXPECT_FALSE(model.canEdit());
    ASSERT_TRUE(host.laterPreparation.runNext());
    EXPECT_EQ(planned("b").role, "Artifact");
    EXPECT_EQ(model.selected(), "b");
}

TEST_F(LeavingTest, aPendingArtifactThatCannotBeMarkedIsReportedOnce) {
    // No content item has this identifier, so there is nothing to mark: the plan stays as it was
    // and the selection falls on the root.
    host.pendingArtifact = "gone";
    start(untaggedProject());
    EXPECT_EQ(model.error(), "That text is no longer in this PDF's content list.");
    EXPECT_EQ(model.plan(), *untaggedProject().edits.structure);
    EXPECT_EQ(model.selected(), "doc");

    // A second workspace over the same host shows no message, because the first one used the
    // request up even though it failed.
    StructureWorkspaceModel reopened(host);
    reopened.start();
    EXPECT_EQ(reopened.error(), std::nullopt);
}

TEST_F(LeavingTest, everyPlanChangeRebuildsTheOverlayAndPreview) {
    start(taggedProject(), "p1");
    ASSERT_TRUE(model.overlayModel());
    ASSERT_TRUE(model.structureText());
    // The key identifies the overlay built from the current plan. It must differ after each
    // change, or a view comparing keys would go on showing the old overlay.
    const std::string key = model.overlayKey();
    EXPECT_FALSE(key.empty());
    int planChanges = 0;
    QObject::connect(&model, &StructureWorkspaceModel::planChanged, [&] { ++planChanges; });
    model.move(1);
    EXPECT_NE(model.overlayKey(), key);
    EXPECT_EQ(planChanges, 1);

    const auto context = model.overlayContext();
    ASSERT_TRUE(context);
    // The context carries the same key, so both name the overlay of the same plan.
    EXPECT_EQ(context->modelKey, model.overlayKey());
    EXPECT_EQ(context->selectedTag, "p1");
    EXPECT_TRUE(context->linked);
    EXPECT_FALSE(context->showAll);
}

// A preview worked out on another thread hands its share of the plan back, to be let go on the
// workspace's thread: a count of one there then means that no worker is still reading the plan
// the workspace changes in place.
TEST_F(LeavingTest, aPreviewWorkerLetsItsShareOfThePlanGoOnTheWorkspacesThread) {
    start(taggedProject(), "p1");
    // Set after start, so the plan is already there and only the preview for the coming move waits
    // for the worker.
    host.preparesLater = true;
    model.move(1);
    ASSERT_TRUE(model.preparingPreview());
    std::thread worker([this] { host.laterPreparation.runNext(); });
    // After the join the worker is finished, but no events have been delivered, so the share it
    // handed back is still queued on this thread.
    worker.join();
    const std::vector<StructureItem>* read = &model.plan();
    model.move(-1);
    // The queued share keeps the old vector alive, so the copy made for this move cannot reuse its
    // address. Comparing addresses therefore tells a copy from a change in place.
    EXPECT_NE(&model.plan(), read) << "the share is on its way back, not let go on the worker";
}

// A sheet's share of the plan (the table grid's) may be let go on a worker after the sheet has
// closed; the workspace's own share then still goes back to be let go on its thread.
TEST_F(LeavingTest, aSheetsShareOfThePlanGoesBackToTheWorkspacesThreadWhereverItIsLetGo) {
    start(taggedProject(), "p1");
    std::shared_ptr<const std::vector<StructureItem>> share = model.sharedPlan();
    std::thread worker([&share] { share.reset(); });
    worker.join();
    const std::vector<StructureItem>* read = &model.plan();
    model.move(1);
    EXPECT_NE(&model.plan(), read) << "the share is on its way back: the plan is copied";
    // Lets the queued share go on this thread. The workspace is then the only holder, and the next
    // move needs no copy.
    QCoreApplication::sendPostedEvents();
    read = &model.plan();
    model.move(-1);
    EXPECT_EQ(&model.plan(), read) << "let go here: changed in place";
}

// The plan is prepared on the host's executor: until it arrives there is nothing to edit, and
// the selection, fields and preview come with it.
TEST_F(LeavingTest, thePlanIsPreparedBeforeAnythingActsOnIt) {
    host.preparesLater = true;
    start(taggedProject(), "p1");
    EXPECT_TRUE(model.preparingPlan());
    EXPECT_TRUE(model.plan().empty());
    EXPECT_EQ(model.rowCount(), 0U);
    EXPECT_FALSE(model.canEdit());
    EXPECT_FALSE(model.canSave());
    EXPECT_FALSE(model.overlayModel());

    ASSERT_TRUE(host.laterPreparation.runNext());
    EXPECT_FALSE(model.preparingPlan());
    EXPECT_EQ(planIDs(), (Ids{"doc", "h", "p1", "p2", "t", "tr", "th", "td", "fig"}));
    EXPECT_EQ(model.rowCount(), 9U);
    EXPECT_EQ(model.selected(), "p1");
    EXPECT_EQ(model.role(), "P");
    EXPECT_TRUE(model.canEdit());
    // Building the plan from the document's tags is not an edit, so there is nothing to save yet.
    EXPECT_FALSE(model.changed());
    ASSERT_TRUE(model.structureText());
    EXPECT_EQ(*model.structureText(), StructureText(model.plan(), *host.open->inspection));
    EXPECT_TRUE(model.overlayModel());
}

// A result is taken only while it is the latest asked for and the document is still the one it
// was worked out for; once the workspace is gone it is dropped.
TEST_F(LeavingTest, staleResultsAreDropped) {
    host.preparesLater = true;
    start(taggedProject());
    // The document changes while its plan is still queued. The first run finds that its result
    // belongs to another document, drops it and queues a new preparation.
    host.open = untaggedProject();
    ASSERT_TRUE(host.laterPreparation.runNext());
    EXPECT_TRUE(model.preparingPlan()) << "prepared again from the document now open";
    EXPECT_TRUE(model.plan().empty());
    ASSERT_TRUE(host.laterPreparation.runNext());
    EXPECT_EQ(model.plan(), *untaggedProject().edits.structure);

    model.setSelected("a");
    model.move(1);
    model.move(1);
    EXPECT_TRUE(model.preparingPreview());
    // Two moves queue two previews. Running the later one first puts the results in the wrong
    // order, and the earlier one must then leave the newer overlay alone.
    ASSERT_TRUE(host.laterPreparation.runLast());
    const std::string key = model.overlayKey();
    ASSERT_TRUE(host.laterPreparation.runNext());
    EXPECT_EQ(model.overlayKey(), key) << "the earlier preview arrived last";
    EXPECT_FALSE(model.preparingPreview());
    EXPECT_EQ(*model.structureText(), StructureText(model.plan(), *host.open->inspection));

    {
        StructureWorkspaceModel closed(host);
        closed.start();
    }
    // The job outlives the workspace that queued it. It still runs, but must not touch the
    // destroyed model.
    EXPECT_TRUE(host.laterPreparation.runNext());
}

// Moving a table before the paragraph above it, or the paragraph after the table, swaps the two
// siblings in the plan and their blocks of rows in the list at once, as the list worked out
// afresh has them; the preview follows.
TEST_F(LeavingTest, aMoveSwapsTwoSiblingsAndTheirRows) {
    for (const auto& [moved, direction] : {std::pair{"t", -1}, std::pair{"p2", 1}}) {
        SCOPED_TRACE(moved);
        // Start with immediate preparation so the rows are complete, then hold previews back, so
        // the rows checked right after the move come from the move itself.
        host.preparesLater = false;
        start(taggedProject(), moved);
        host.preparesLater = true;
        const std::vector<StructureWorkspaceModel::Row> before = rows();
        model.move(direction);
        // Only "t" and "p2" trade places in the plan; the table's descendants keep their positions
        // there, as the parent links already say where they belong.
        EXPECT_EQ(planIDs(), (Ids{"doc", "h", "p1", "t", "p2", "tr", "th", "td", "fig"}));
        std::vector<StructureWorkspaceModel::Row> expected = before;
        // In the list the whole block moves: p2 at row 3 goes behind t, tr, th and td at rows 4 to
        // 7. Rows 3 to 7 become t, tr, th, td, p2, and fig stays at row 8.
        std::rotate(expected.begin() + 3, expected.begin() + 4, expected.begin() + 8);
        EXPECT_EQ(rows(), expected);
        std::vector<std::string> listed;
        for (const StructureItem& element : model.ordered())
            listed.push_back(element.id);
        std::vector<std::string> shown;
        for (const auto& row : rows())
            shown.push_back(row.id);
        EXPECT_EQ(shown, listed);
        EXPECT_TRUE(model.changed());
        // The selection follows the element and not the row number: "t" ends at row 3, "p2" at row
        // 7.
        EXPECT_EQ(model.selectedRow(), model.rowOf(moved));
        ASSERT_TRUE(host.laterPreparation.runNext());
        // The arriving preview must confirm the rows already shown, not shift them.
        EXPECT_EQ(rows(), expected);
        EXPECT_EQ(*model.structureText(), StructureText(model.plan(), *host.open->inspection));
    }
}

TEST_F(LeavingTest, editingChangesOfTheHostReachTheSheets) {
    start(taggedProject(), "p1");
    int changes = 0;
    QObject::connect(&model, &StructureWorkspaceModel::editingChanged, [&] { ++changes; });
    host.editing = false;
    // Plays the host's notification. The model passes it on once as its own signal, and canEdit
    // then gives the new answer.
    host.editingChanged();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(model.canEdit());
}

} // namespace
} // namespace pelorin::test
