// A validation's result and an agent's action join the changes made to the open project while
// they ran, and the encrypted store ends with the newest state whatever order the saves run in.

#include "Pelorin/model/document/LocalStoreService.h"
#include "core/storage/ProjectStore.h"
#include "core/storage/SymmetricKey.h"
#include "tests/model_document/ChangesWhileBusy.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/TemporaryFolder.h"

namespace pelorin::test {
namespace {

constexpr const char* output = "%PDF-1.7 checked output";

class ValidationMerge : public ModelFixture {
protected:
    // The members are declared in the order they depend on each other: the store needs the folder
    // and the key, the service needs the store, and the model needs the service. Destruction runs
    // backwards, so the model goes first and the folder last.
    TemporaryFolder folder;
    SymmetricKey key = SymmetricKey::random();
    ProjectStore projects{folder.path(), [this] { return key; }};
    LocalStoreService projectStore{projects};
    // The model over the real store; the thread pool's freedom of order is played by the test.
    DocumentModel stored{DocumentServices{engine, projectStore, panels, preferences, systemLog,
                                          clock, executor, diagnostics, FileSystem::real(),
                                          recognition}};

    // Saves a fresh project straight into the store, then opens it through the model. The engine's
    // answer is prepared last, because its evidence is made for the project that is open.
    void open() {
        const LocalProject project = currentProject();
        projects.save(project).get();
        stored.openProject(project.id);
        settle();
        ASSERT_TRUE(stored.project());
        engine.prepared.emplace(SharedBytes(byteView(std::string(output))),
                                evidenceFor(*stored.project(), output));
    }

    // Runs all waiting work, the newest first when `newestFirst`.
    void drain(bool newestFirst) {
        // Results are delivered before the first job and after each one, as a delivery may queue
        // further work. Without this, runLast() could miss the newest save and the loop could stop
        // too early.
        deliver();
        while (newestFirst ? executor.runLast() : executor.runNext())
            deliver();
    }
};

// Each change is tried at two moments and with two save orders, four rounds in all. Without
// duringSave the change comes before the engine has run; with it, the result is already merged and
// its save is still waiting.
TEST_F(ValidationMerge, ChangesMadeWhileValidatingSurviveInMemoryAndOnDisk) {
    for (const ChangeWhileBusy& change : changesWhileBusy()) {
        for (const bool duringSave : {false, true}) {
            for (const bool newestFirst : {false, true}) {
                SCOPED_TRACE(std::string(change.name) + (duringSave ? " during the save" : "") +
                             (newestFirst ? ", newest save first" : ""));
                open();
                stored.validate();
                if (duringSave)
                    step(); // the engine's run: its result is merged and its save waits
                change.make(stored);
                drain(newestFirst);
                ASSERT_FALSE(stored.busy());
                const LocalProject& shown = *stored.project();
                EXPECT_TRUE(change.kept(shown));
                EXPECT_TRUE(shown.candidate);
                EXPECT_TRUE(stored.saved());
                EXPECT_EQ(stored.error(), std::nullopt);
                // Reads the project back through the store and compares the full encoding. If an
                // older save were allowed to land last, the store would hold an outdated project
                // and this would fail.
                EXPECT_EQ(encoded(projects.open(shown.id).get()), encoded(shown))
                    << "the store holds what is shown";
            }
        }
    }
}

TEST_F(ValidationMerge, AnAgentActionKeepsWhatTheProjectGainedBeforeAndDuringItsSave) {
    for (const ChangeWhileBusy& change : changesWhileBusy()) {
        for (const bool beforeCommit : {false, true}) {
            for (const bool newestFirst : {false, true}) {
                SCOPED_TRACE(std::string(change.name) +
                             (beforeCommit ? " after the agent read" : " during the save") +
                             (newestFirst ? ", newest save first" : ""));
                open();
                // The agent's copy is taken before the other change is made. In the rounds with
                // beforeCommit the copy is therefore already out of date when it is committed, and
                // the commit has to merge instead of replacing the open project.
                LocalProject changed = *stored.project();
                PDFEdits draft = changed.edits;
                draft.title = "Set by the agent";
                changed.change(draft, clock);
                if (beforeCommit)
                    change.make(stored);
                QFuture<void> committed = stored.commitAgent(changed, "Client", "Set the title");
                if (!beforeCommit)
                    change.make(stored);
                drain(newestFirst);
                // Checked first so that waitForFinished() below cannot block; that call is there
                // to rethrow a failure stored in the future.
                ASSERT_TRUE(committed.isFinished());
                EXPECT_NO_THROW(committed.waitForFinished());
                ASSERT_FALSE(stored.busy());
                const LocalProject& shown = *stored.project();
                EXPECT_TRUE(change.kept(shown));
                EXPECT_EQ(shown.edits.title, "Set by the agent");
                // The agent's edit leaves exactly one undo step, whichever change joined it and
                // whenever it came.
                EXPECT_EQ(shown.undo.size(), 1u);
                ASSERT_TRUE(shown.agentActivity);
                ASSERT_EQ(shown.agentActivity->size(), 1u);
                // The activity entry must carry the revision of the final project, even when
                // another change arrived while the agent's save was waiting.
                EXPECT_EQ(shown.agentActivity->back().revision, shown.revision);
                EXPECT_TRUE(stored.saved());
                EXPECT_EQ(stored.error(), std::nullopt);
                EXPECT_EQ(encoded(projects.open(shown.id).get()), encoded(shown))
                    << "the store holds what is shown";
            }
        }
    }
}

} // namespace
} // namespace pelorin::test
