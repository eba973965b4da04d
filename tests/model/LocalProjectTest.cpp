/*
 * Exercises a LocalProject through its JSON form, its draft history, its validation results, its
 * checkpoints and its revision counter. A fixture gives each test a new project and a manual
 * clock, and the tests then change drafts and look at which result is current and which is parked.
 * A draft's result is the candidate together with its evidence; leaving the draft moves that pair
 * to clearedResult, and undo or redo can bring it back. Times come from the fixture's clock, so
 * they can be compared exactly.
 */
#include "core/project/LocalProject.h"
#include "core/base/LocalError.h"
#include "core/json/JsonText.h"
#include "core/model/PDFInspection.h"

#include <gtest/gtest.h>

#include <limits>

namespace pelorin {
namespace {

// Drafts made here differ only in their title, so equal titles mean equal drafts.
PDFEdits draft(const std::string& title) {
    return PDFEdits::make(title, std::nullopt, {});
}

// Stands for a run in which no validator gave a result. The tests use the evidence for its
// presence and its shared inspection, and none of them asserts on its status or message.
ValidationEvidence evidenceFor(const std::string& output) {
    return ValidationEvidence::create(std::string(64, '0'), output, PDFInspection::emptyState(),
                                      std::nullopt, std::string(ValidationEvidence::executionError),
                                      "No validator ran.", std::nullopt, std::nullopt);
}

class LocalProjectTest : public ::testing::Test {
protected:
    // Must stay declared before the project, because members are initialised in declaration order
    // and the project's initialiser reads the clock.
    TestClock clock{Date(100)};
    LocalProject project = LocalProject::make("report.pdf", SharedBytes(Bytes{'%', 'P', 'D', 'F'}),
                                              PDFInspection::emptyState(), clock);

    // Validation of the current draft: a candidate whose bytes name the draft, and its evidence.
    void validate(const std::string& name) {
        // Both fields are needed: changing the draft parks a result only as a pair, and a
        // candidate without evidence is dropped.
        project.candidate = SharedBytes(Bytes(name.begin(), name.end()));
        project.evidence = evidenceFor(name);
    }
    // An empty string means that there is no candidate, so assertions can compare names without
    // testing the optional first.
    std::string candidateName() const {
        if (!project.candidate)
            return "";
        return std::string(textView(project.candidate->view()));
    }
    std::string parkedName() const {
        if (!project.clearedResult)
            return "";
        return std::string(textView(project.clearedResult->candidate.view()));
    }
};

TEST_F(LocalProjectTest, NewProjectWritesExactlyItsRequiredKeysAndReadsBack) {
    const auto value = project.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, member] : value.items())
        keys.push_back(key);
    // Comparing vectors pins the order of the keys as well as their names. Unset members such as
    // candidate, checkpoints and clearedResult must not appear.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"schemaVersion", "id", "filename", "original", "inspection",
                                        "edits", "undo", "redo", "modifiedAt", "revision"}));
    const auto copy = json::decode<LocalProject>(json::parse(json::encode(value)));
    EXPECT_EQ(copy.id, project.id);
    EXPECT_EQ(copy.original, project.original);
    EXPECT_EQ(copy.modifiedAt, Date(100));
    // Comparing the whole encoded text also covers the fields that are not checked one by one
    // above.
    EXPECT_EQ(json::encode(copy.toJson()), json::encode(value));
}

TEST_F(LocalProjectTest, DecodingIsStrictOnRequiredKeysAndLenientOnOthers) {
    auto value = json::parse(json::encode(project.toJson()));
    // The decoder keeps a schema version it is given, passes over the unknown key below, and reads
    // a null clearedResult as absent.
    value["schemaVersion"] = 7;
    value["somethingLater"] = {{"x", 1}};
    value["checkpoints"] = json::Value::array();
    value["clearedResult"] = nullptr;
    const auto decoded = json::decode<LocalProject>(value);
    EXPECT_EQ(decoded.schemaVersion, 7);
    ASSERT_TRUE(decoded.checkpoints);
    EXPECT_TRUE(decoded.checkpoints->empty());
    EXPECT_FALSE(decoded.clearedResult);
    // An empty checkpoint list is not the same as no list: it survives decoding and is written out
    // again.
    EXPECT_NE(json::encode(decoded.toJson()).find("\"checkpoints\":[]"), std::string::npos);

    // Each pair puts an unusable value under one required key: a null, a string for a number, text
    // that is not base64, a malformed id, and an object without its members.
    const std::pair<std::string, json::Value> broken[] = {
        {"undo", nullptr},
        {"revision", "1"},
        {"original", "not base64!"},
        {"id", "E621"},
        {"inspection", json::Value::object()},
    };
    for (const auto& [key, replacement] : broken) {
        // Starts from the sound document each time, so that only one key is broken per round.
        auto bad = value;
        bad[key] = replacement;
        try {
            json::decode<LocalProject>(bad);
            ADD_FAILURE() << key;
        } catch (const json::JsonError& error) {
            // A search limited to position 0 is a prefix test. It lets the path go deeper than the
            // key, as it may when a member inside inspection is the one that fails.
            EXPECT_EQ(error.path().rfind(key, 0), 0u) << error.what();
        }
    }
    auto missing = value;
    missing.erase("undo");
    EXPECT_THROW(json::decode<LocalProject>(missing), json::JsonError);
}

TEST_F(LocalProjectTest, CopiesShareThePdfTheInspectionsAndTheHistory) {
    validate("A");
    project.change(draft("B"), clock);
    project.change(draft("C"), clock);
    // The project is now at B, with the empty starting draft in undo and C in redo, so both
    // history lists have one entry to compare.
    project.undoChange(clock);
    validate("B");
    const LocalProject copy = project;
    // Compares addresses, not contents: a copy that duplicated the PDF bytes would fail here.
    EXPECT_EQ(copy.original.data(), project.original.data());
    EXPECT_TRUE(copy.inspection.sharesWith(project.inspection));
    EXPECT_TRUE(copy.evidence->inspection.sharesWith(project.evidence->inspection));
    ASSERT_EQ(copy.undo.size(), 1u);
    for (std::size_t i = 0; i < copy.undo.size(); ++i)
        EXPECT_TRUE(copy.undo[i].sharesWith(project.undo[i]));
    ASSERT_EQ(copy.redo.size(), 1u);
    EXPECT_TRUE(copy.redo.front().sharesWith(project.redo.front()));
    // Changing the copy's history leaves the original's as it was.
    LocalProject changed = copy;
    // This moves entries between the copy's own lists; the shared drafts themselves must stay
    // untouched for the checks below to hold.
    changed.undoChange(clock);
    EXPECT_EQ(project.edits, draft("B"));
    EXPECT_EQ(project.undo.size(), 1u);
    EXPECT_EQ(json::encode(copy.toJson()), json::encode(project.toJson()));
}

TEST_F(LocalProjectTest, ChangingToADraftTheHistoryHoldsAppliesThatDraft) {
    project.change(draft("A"), clock);
    project.undoChange(clock);
    // The argument refers to a draft inside the redo list, which this same call empties. The draft
    // must reach edits intact all the same.
    project.change(*project.redo.back(), clock);
    EXPECT_EQ(project.edits, draft("A"));
    EXPECT_TRUE(project.redo.empty());
    // The same hazard on the other list: the argument lies in undo while the call adds the draft
    // being left to it. The last entry there is the empty starting draft.
    project.change(*project.undo.back(), clock);
    EXPECT_EQ(project.edits, PDFEdits());
}

TEST_F(LocalProjectTest, EqualDraftIsAFullNoOp) {
    project.change(draft("A"), clock);
    project.undoChange(clock);
    const auto revision = project.revision;
    // Moves the time to 110, so a modifiedAt that is still 100 proves that the equal draft was not
    // recorded as a change.
    clock.advance(10);
    project.change(PDFEdits(), clock);
    EXPECT_EQ(project.revision, revision);
    // A real change would have emptied redo, as the test above shows; A must remain available.
    EXPECT_EQ(project.redo.size(), 1u);
    EXPECT_EQ(project.modifiedAt, Date(100));
}

TEST_F(LocalProjectTest, UndoKeepsTheLastFortyDrafts) {
    for (int i = 1; i <= 41; ++i)
        project.change(draft(std::to_string(i)), clock);
    // The 41 changes push the empty draft and then drafts 1 to 40. The limit of 40 drops the
    // oldest, the empty one, while 41 is the current draft and is not in the list.
    ASSERT_EQ(project.undo.size(), 40u);
    EXPECT_EQ(*project.undo.front(), draft("1"));
    EXPECT_EQ(*project.undo.back(), draft("40"));
    EXPECT_EQ(project.revision, 41u);
}

TEST_F(LocalProjectTest, UndoAndRedoOnEmptyHistoryChangeNothing) {
    project.undoChange(clock);
    project.redoChange(clock);
    // A step with no draft to go to must not count as a change.
    EXPECT_EQ(project.revision, 0u);
}

TEST_F(LocalProjectTest, ResultFollowsItsDraftThroughUndoAndRedo) {
    validate("A");
    project.change(draft("B"), clock);
    EXPECT_EQ(candidateName(), "");
    EXPECT_EQ(parkedName(), "A");
    project.undoChange(clock);
    EXPECT_EQ(candidateName(), "A");
    EXPECT_FALSE(project.clearedResult);
    // Undo counts as a change of its own: one for the change to B and one for the step back.
    EXPECT_EQ(project.revision, 2u);
    project.redoChange(clock);
    EXPECT_EQ(candidateName(), "");
    EXPECT_EQ(parkedName(), "A");
    // The parked result keeps the draft it belongs to, here the empty starting draft, which ties
    // it to the right step in the history.
    EXPECT_EQ(project.clearedResult->edits, PDFEdits());
}

TEST_F(LocalProjectTest, ParkingTable) {
    // Validate A, change to B, validate B, undo to A: the two results swap; redo swaps back.
    validate("A");
    project.change(draft("B"), clock);
    validate("B");
    project.undoChange(clock);
    EXPECT_EQ(candidateName(), "A");
    EXPECT_EQ(parkedName(), "B");
    project.redoChange(clock);
    EXPECT_EQ(candidateName(), "B");
    EXPECT_EQ(parkedName(), "A");
    // Change to C: B's result is parked and A's is gone for good.
    project.change(draft("C"), clock);
    EXPECT_EQ(candidateName(), "");
    EXPECT_EQ(parkedName(), "B");
}

TEST_F(LocalProjectTest, LoneCandidateIsDroppedAndParkedResultStays) {
    validate("A");
    project.change(draft("B"), clock);
    project.candidate = SharedBytes(Bytes{'x'}); // a candidate without evidence
    // With no evidence there is no full pair to park, so the slot is not overwritten and still
    // holds A's result.
    project.change(draft("C"), clock);
    EXPECT_FALSE(project.candidate);
    EXPECT_EQ(parkedName(), "A");
}

TEST_F(LocalProjectTest, CheckpointNamesAndLimits) {
    const std::string limit =
        "Use a name of 1\u2013120 characters. A project can keep 20 checkpoints.";
    // The flag says whether the name is accepted. Length is counted after trimming, so the first
    // name is empty, and in characters as a reader sees them, so the last one fits although it has
    // 121 code points.
    const std::pair<std::string, bool> names[] = {
        {" \n\t ", false},
        {std::string(120, 'a'), true},
        {std::string(121, 'a'), false},
        {std::string(119, 'a') + "e\u0301", true}, // 120 user-perceived characters
    };
    for (const auto& [name, accepted] : names) {
        try {
            project.addCheckpoint(name, clock);
            EXPECT_TRUE(accepted) << name;
        } catch (const LocalError& error) {
            EXPECT_FALSE(accepted) << name;
            EXPECT_EQ(error.what(), limit);
        }
    }
    project.addCheckpoint("  Before tables  ", clock);
    EXPECT_EQ(project.checkpoints->back().name, "Before tables");
    // Two names from the table and the trimmed one are already stored, so this adds 17 more.
    // Repeated names are accepted.
    while (project.checkpoints->size() < 20)
        project.addCheckpoint("More", clock);
    const auto revision = project.revision;
    EXPECT_THROW(project.addCheckpoint("21st", clock), LocalError);
    // A refused checkpoint must leave the revision as it was.
    EXPECT_EQ(project.revision, revision);
}

TEST_F(LocalProjectTest, RestoreCheckpointIsAnOrdinaryChange) {
    project.change(draft("A"), clock);
    project.addCheckpoint("A", clock);
    project.change(draft("B"), clock);
    project.restoreCheckpoint(project.checkpoints->front().id, clock);
    EXPECT_EQ(project.edits, draft("A"));
    // The draft being replaced goes onto the undo list, so a restore can be undone like any other
    // edit.
    EXPECT_EQ(*project.undo.back(), draft("B"));
    const auto revision = project.revision;
    try {
        project.restoreCheckpoint(Uuid::random(), clock);
        ADD_FAILURE();
    } catch (const LocalError& error) {
        EXPECT_STREQ(error.what(), "That checkpoint is not in this project.");
    }
    EXPECT_EQ(project.revision, revision);
}

TEST_F(LocalProjectTest, RevisionSaturatesInsteadOfWrapping) {
    // Starts one below the maximum: the first change reaches it, and the four calls after that
    // would wrap past zero if the counter did not stop there.
    project.revision = std::numeric_limits<std::uint64_t>::max() - 1;
    project.change(draft("A"), clock);
    project.change(draft("B"), clock);
    project.undoChange(clock);
    project.redoChange(clock);
    project.addCheckpoint("Kept", clock);
    EXPECT_EQ(project.revision, std::numeric_limits<std::uint64_t>::max());
}

TEST_F(LocalProjectTest, TypedRecoveryLeavesTheRevisionAlone) {
    project.recordTypedRecovery(TypedEditRecovery{});
    EXPECT_TRUE(project.typedRecovery);
    project.clearTypedRecovery();
    EXPECT_FALSE(project.typedRecovery);
    // Neither storing nor clearing the recovery counts as a change to the project.
    EXPECT_EQ(project.revision, 0u);
}

} // namespace
} // namespace pelorin
