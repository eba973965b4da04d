// Quitting while the engine works: the before-quit save cancels the running operation, whose
// engine program is killed, so the thread pool has nothing long left to finish and the process
// ends within seconds rather than when the job would have.

#include "core/base/CancellationError.h"
#include "core/storage/ProjectStore.h"
#include "core/storage/SymmetricKey.h"
#include "tests/bridge/ScriptedResources.h"
#include "tests/model_document/ApplicationModel.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace pelorin::test {
namespace {

TEST(QuitEndToEnd, QuittingDuringASlowEngineJobCancelsItAndLeavesNothingRunning) {
    ScriptedResources resources;
    // Far longer than the test waits: only a kill ends it in time.
    resources.installEngine({{"inspect", {{"sleep", 120}}}});
    const TemporaryFolder folder;
    folder.write("slow.pdf", "%PDF-1.7 a document the engine takes long to inspect");
    LocalEngine engine(resources.resources(), resources.jobs(), {});
    ProjectStore store(folder / "projects", [key = SymmetricKey::random()] { return key; });
    MemoryPreferencesBackend settings;
    auto running = std::make_unique<ApplicationModel>(engine, store, settings);
    DocumentModel& model = running->model;

    std::exception_ptr outcome;
    bool ended = false;
    model.startOpen(QUrl::fromLocalFile(QString::fromStdString((folder / "slow.pdf").string())),
                    [&](std::exception_ptr failure) {
                        outcome = std::move(failure);
                        ended = true;
                    });
    // The file is read and hashed before the engine is called, on a later turn of the event loop.
    ASSERT_TRUE(waitFor([&] { return !resources.engineCalls().empty(); }, 10'000));

    QFuture<void> quit = model.saveBeforeQuit();
    ASSERT_TRUE(waitFor([&] { return quit.isFinished() && ended; }, 30'000))
        << "the open still runs after the before-quit save";
    ASSERT_TRUE(outcome);
    EXPECT_THROW(std::rethrow_exception(outcome), CancellationError);
    EXPECT_FALSE(model.busy());
    // The thread pool finishes the work it holds as it goes: none is left.
    running.reset();
    EXPECT_TRUE(resources.jobFolders().empty());
}

} // namespace
} // namespace pelorin::test
