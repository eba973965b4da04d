// Updates of the open project and the save chain behind them.

#include "core/base/LocalError.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/Sentence.h"

namespace pelorin::test {
namespace {

// Checks how updates of the open project reach the store. update() publishes the new state at once
// and queues a write; the writes run one after another, step() advancing by one and settle()
// draining them all. saved() turns true only when the newest state has been written, and a failed
// write shows in error(). Tests put sentences into store.failures to make the next writes fail,
// then compare the titles that arrived. SetUp() empties the list of saves, so counts start from
// zero.
class DocumentSaving : public ModelFixture {
protected:
    void SetUp() override {
        openStored(currentProject());
        store.saves.clear();
    }

    // The open project with a new draft title: one more revision, modified now.
    LocalProject retitled(const std::string& title) {
        // Gives each state its own modification time, so two states made in a row differ in more
        // than their title.
        clock.advance(1);
        // Starts from the state the model holds now, so a second call builds on the first only if
        // that one has been passed to update() already. Nothing is published here.
        LocalProject changed = *model.project();
        PDFEdits draft = changed.edits;
        draft.title = title;
        changed.change(draft, clock);
        return changed;
    }

    // Failed writes are not in store.saves, so their titles are missing here; a project without a
    // title gives an empty string.
    std::vector<std::string> savedTitles() const {
        std::vector<std::string> titles;
        for (const LocalProject& saved : store.saves)
            titles.push_back(saved.edits.title.value_or(""));
        return titles;
    }

    static constexpr const char* failurePrefix = "The latest edits could not be saved: ";
};

TEST_F(DocumentSaving, WritesUpdatesOneAtATimeInOrder) {
    model.update(retitled("one"));
    model.update(retitled("two"));
    model.update(retitled("three"));
    EXPECT_FALSE(model.saved());
    for (std::size_t written = 1; written <= 3; ++written) {
        // The queue is a chain in which the next write is handed to the executor only after the
        // current one ends, so three updates still show a single pending task.
        EXPECT_EQ(executor.pending(), 1u) << "a second write started before the first ended";
        step();
        EXPECT_EQ(store.saves.size(), written);
        EXPECT_EQ(model.saved(), written == 3);
    }
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(DocumentSaving, FailedSaveIsReportedOnceAndTheNextStillRuns) {
    // One sentence fails one write: "lost" uses it up, and "kept" goes through.
    store.failures = {"The disk is full."};
    model.update(retitled("lost"));
    model.update(retitled("kept"));
    settle();
    EXPECT_EQ(model.error(), std::string(failurePrefix) + "The disk is full.");
    EXPECT_EQ(diagnostics.snapshot().messages.size(), 1u);
    EXPECT_EQ(savedTitles(), std::vector<std::string>{"kept"});
    // Each write holds the whole project, so the later success also covers the state that failed.
    EXPECT_TRUE(model.saved());
}

TEST_F(DocumentSaving, NewestFailedSaveLeavesTheProjectUnsaved) {
    model.update(retitled("first"));
    model.update(retitled("second"));
    // Writes "first" before the failure is set, so the failure falls on "second", the newest
    // state.
    step();
    store.failures = {"The disk is full."};
    settle();
    EXPECT_FALSE(model.saved());
    // The failed write takes nothing away from the open project, which keeps the edit in memory.
    EXPECT_EQ(model.project()->edits.title, "second");
}

// Archiving keeps the modification date, so an older save's completion must not be taken for
// the save of the archived state.
TEST_F(DocumentSaving, ArchivingIsSavedOnlyByItsOwnSave) {
    model.update(retitled("draft"));
    model.setOpenProjectArchived(true);
    step();
    EXPECT_FALSE(model.saved()) << "the archived state is still queued";
    store.failures = {"The disk is full."};
    step();
    EXPECT_FALSE(model.saved()) << "the archived state was never written";
    // Going back is a change with its own save, and the single failure has been used up, so this
    // one succeeds.
    model.setOpenProjectArchived(false);
    settle();
    EXPECT_TRUE(model.saved());
}

struct ClearedCase {
    const char* name;
    std::size_t reviews;
    bool keepEvidence;
    std::optional<std::string> notice;
};

// The number of reviews selects the wording: 1 takes the singular, 3 the plural, and 0 a sentence
// without a count. When the evidence survives the update, the earlier notice stays.
const ClearedCase clearedCases[] = {
    {"oneReview", 1, false,
     "That change cleared the checked PDF and 1 recorded review. Undo brings them back."},
    {"threeReviews", 3, false,
     "That change cleared the checked PDF and 3 recorded reviews. Undo brings them back."},
    {"noReviews", 0, false, "That change set the checked PDF aside. Undo brings it back."},
    {"evidenceKept", 2, true, "Validated."},
};

class ClearedReviews : public DocumentSaving, public ::testing::WithParamInterface<ClearedCase> {};

// The notice of the validation no longer stands once its checked PDF is set aside.
TEST_P(ClearedReviews, AreCountedInTheNotice) {
    const ClearedCase& row = GetParam();
    LocalProject checked = *model.project();
    addReviews(checked, row.reviews);
    model.update(checked);
    model.setNotice("Validated.");
    // retitled() reads the model, so it has to come after update(checked); the draft change it
    // makes is what sets the checked output aside.
    LocalProject next = row.keepEvidence ? checked : retitled("changed");
    // Raising the revision alone makes this a real update that clears nothing.
    if (row.keepEvidence)
        next.revision += 1;
    model.update(next);
    EXPECT_EQ(model.notice(), row.notice);
    settle();
}

INSTANTIATE_TEST_SUITE_P(DocumentSaving, ClearedReviews, ::testing::ValuesIn(clearedCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(DocumentSaving, UpdateWithoutCandidateHidesTheCheckedOutput) {
    LocalProject checked = *model.project();
    validate(checked);
    model.update(checked);
    // Set while a checked output exists, so the next update has something to hide.
    model.setShowCandidate(true);
    model.update(retitled("changed"));
    EXPECT_FALSE(model.showCandidate());
    settle();
}

TEST_F(DocumentSaving, QuietSaveLeavesSavedAndNoticeAlone) {
    model.setNotice(std::string("Validated."));
    model.saveQuietly();
    settle();
    EXPECT_EQ(store.saves.size(), 1u);
    EXPECT_TRUE(model.saved());
    EXPECT_EQ(model.notice(), "Validated.");

    model.update(retitled("pending"));
    // The update's write is first in the queue and takes the failure, and the quiet one behind it
    // succeeds. With the quiet save from above the store holds 2, yet saved() stays false.
    store.failures = {"The disk is full."};
    model.saveQuietly();
    settle();
    EXPECT_EQ(store.saves.size(), 2u);
    EXPECT_FALSE(model.saved()) << "only the update's own save counts, and it failed";
    EXPECT_EQ(model.error(), std::string(failurePrefix) + "The disk is full.");
}

// Ctrl+S: typed edits join the draft, and the project is written again after the queued saves;
// a save that failed before is tried again, and only its success says the project is saved.
TEST_F(DocumentSaving, SaveNowCommitsTypedEditsAndWritesAfterTheQueue) {
    // The model calls this hook to bring in edits still being typed; here it publishes an update
    // of its own, which queues a write.
    model.saveTypedEdits = [this] { model.update(retitled("typed")); };
    store.failures = {"The disk is full."};
    model.update(retitled("queued"));
    settle();
    ASSERT_FALSE(model.saved());

    model.saveNow();
    EXPECT_FALSE(model.saved());
    settle();
    // The write of "queued" failed and is missing. One "typed" comes from the update made in the
    // hook, the other from the write that saveNow() adds after the queue.
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"typed", "typed"}));
    EXPECT_TRUE(model.saved());

    model.saveTypedEdits = nullptr;
    model.saveNow();
    settle();
    EXPECT_EQ(store.saves.size(), 3u) << "a saved project is written again on request";
    EXPECT_TRUE(model.saved());
}

TEST_F(DocumentSaving, SaveBeforeQuitCommitsDrainsAndWritesLast) {
    preferences.setValue(DocumentModel::typedRecoveryKey, QString("project"));
    model.saveTypedEdits = [this] { model.update(retitled("typed")); };
    model.update(retitled("queued"));
    auto quit = model.saveBeforeQuit();
    settle();
    ASSERT_TRUE(quit.isFinished());
    // The queued update is drained first, then comes the hook's update, and last the write made
    // for quitting, which repeats the newest state.
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"queued", "typed", "typed"}));
    EXPECT_FALSE(preferences.value(DocumentModel::typedRecoveryKey));
    EXPECT_TRUE(systemLog.lines.empty());
}

TEST_F(DocumentSaving, SaveBeforeQuitLogsItsFailure) {
    store.failures = {"The disk is full."};
    auto quit = model.saveBeforeQuit();
    settle();
    ASSERT_TRUE(quit.isFinished());
    // A failure while quitting goes to the system log, not to error() as an ordinary failed save
    // does.
    EXPECT_EQ(systemLog.lines,
              std::vector<std::string>{"Saving before quit failed: The disk is full."});
    EXPECT_FALSE(model.error());
}

using DocumentWithoutProject = ModelFixture;

TEST_F(DocumentWithoutProject, SaveBeforeQuitStillCommitsAndForgetsTheMarker) {
    // The hook runs even though there is nothing to write, and the marker is removed all the same.
    bool committed = false;
    preferences.setValue(DocumentModel::typedRecoveryKey, QString("project"));
    model.saveTypedEdits = [&] { committed = true; };
    auto quit = model.saveBeforeQuit();
    settle();
    EXPECT_TRUE(quit.isFinished());
    EXPECT_TRUE(committed);
    EXPECT_FALSE(preferences.value(DocumentModel::typedRecoveryKey));
    EXPECT_TRUE(store.saves.empty());
}

TEST_F(DocumentSaving, RenameAppendsTheExtensionOnce) {
    model.renameOpenProject("  Summary \n");
    EXPECT_EQ(model.project()->filename, "Summary.pdf");
    // The extension is recognised whatever its letter case, so no second one is added.
    model.renameOpenProject("REPORT.PDF");
    EXPECT_EQ(model.project()->filename, "REPORT.PDF");
    const auto revision = model.project()->revision;
    EXPECT_EQ(sentenceOf([&] { model.renameOpenProject("a/b"); }),
              "Use a project name of 1 to 200 characters, without slashes or colons.");
    EXPECT_EQ(model.project()->revision, revision);
    settle();
    // Two renames were accepted and each was written; the refused one queued nothing.
    EXPECT_EQ(store.saves.size(), 2u);
}

TEST_F(DocumentSaving, ArchiveAndBackRaiseTheRevisionAndKeepTheDate) {
    // A copy, because the updates below replace the project the model points to.
    const LocalProject before = *model.project();
    clock.advance(60);
    model.setOpenProjectArchived(true);
    EXPECT_TRUE(model.project()->archivedAt);
    model.setOpenProjectArchived(false);
    EXPECT_FALSE(model.project()->archivedAt);
    // Archiving and taking it back each count as one change, although neither touches the
    // modification time.
    EXPECT_EQ(model.project()->revision, before.revision + 2);
    EXPECT_EQ(model.project()->modifiedAt, before.modifiedAt);
    settle();
}

TEST_F(DocumentSaving, CheckpointsNeedOpenEditing) {
    model.setAgentControlEnabled(true);
    EXPECT_EQ(sentenceOf([&] { model.checkpoint("Before tables"); }),
              "Editing is currently unavailable.");
    // A random id is refused here for the closed editing and further down for being unknown, so
    // availability is checked before the id.
    EXPECT_EQ(sentenceOf([&] { model.restoreCheckpoint(Uuid::random()); }),
              "Editing is currently unavailable.");
    model.setAgentControlEnabled(false);
    // One character over the 120 allowed.
    EXPECT_EQ(sentenceOf([&] { model.checkpoint(std::string(121, 'x')); }),
              "Use a name of 1–120 characters. A project can keep 20 checkpoints.");
    EXPECT_EQ(sentenceOf([&] { model.restoreCheckpoint(Uuid::random()); }),
              "That checkpoint is not in this project.");
    EXPECT_EQ(model.project()->revision, 0u);
}

TEST_F(DocumentSaving, RestoringACheckpointEndsWithItsNotice) {
    model.checkpoint("Before tables");
    const Uuid checkpoint = model.project()->checkpoints->front().id;
    LocalProject checked = retitled("later");
    // With reviews present, restoring also sets a checked output aside, which has a notice of its
    // own; the checkpoint's sentence has to be the one left standing.
    addReviews(checked, 2);
    model.update(checked);
    model.restoreCheckpoint(checkpoint);
    EXPECT_EQ(model.notice(), "Checkpoint restored. Validate the draft again before export.");
    // The checkpoint was taken before the title "later" existed, so restoring it removes the
    // title.
    EXPECT_EQ(model.project()->edits.title, std::nullopt);
    settle();
    // One save each for the checkpoint, the update and the restore.
    EXPECT_EQ(store.saves.size(), 3u);
    EXPECT_TRUE(model.saved());
}

} // namespace
} // namespace pelorin::test
