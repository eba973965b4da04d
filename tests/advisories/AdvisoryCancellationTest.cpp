// A newer advisory run stops the one before at once: the older run's engine program is killed
// rather than left to finish, and only the newer run publishes.

#include "core/storage/ProjectStore.h"
#include "core/storage/SymmetricKey.h"
#include "tests/bridge/EngineReplies.h"
#include "tests/bridge/ScriptedResources.h"
#include "tests/model_document/ApplicationModel.h"
#include "tests/model_document/CountingAdvisoryScan.h"
#include "tests/storage/ProjectFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

TEST(AdvisoryCancellation, ANewerRunKillsTheEngineOfTheRunBefore) {
    ScriptedResources resources;
    // Far longer than the test waits: only a kill ends it in time.
    resources.installEngine({{"advisory_facts", {{"sleep", 120}}}});
    const TemporaryFolder folder;
    LocalEngine engine(resources.resources(), resources.jobs(), {});
    ProjectStore store(folder / "projects", [key = SymmetricKey::random()] { return key; });
    MemoryPreferencesBackend settings;
    ApplicationModel running(engine, store, settings);
    DocumentModel& model = running.model;
    std::atomic<int> scans = 0;
    model.advisoryScan = countingAdvisoryScan(scans);
    LocalProject project = sampleProject();
    store.save(project).get();
    model.openProject(project.id);
    ASSERT_TRUE(waitFor([&] { return model.project().has_value(); }, 30'000));

    QFuture<void> first = model.refreshAdvisories();
    ASSERT_TRUE(resources.waitForEngineCalls(1));
    const std::shared_ptr<CancellationFlag> firstFlag = model.advisoryCancellation;
    // The newer run's engine answers at once.
    resources.installEngine({{"advisory_facts", answer(success(AdvisoryFacts{}.toJson()))}});
    QFuture<void> second = model.refreshAdvisories();
    EXPECT_TRUE(firstFlag->isCancelled());
    ASSERT_TRUE(waitFor([&] { return first.isFinished(); }, 30'000))
        << "the first run's engine still runs";
    ASSERT_TRUE(waitFor([&] { return second.isFinished(); }, 30'000));
    EXPECT_EQ(scans.load(), 1) << "only the newer run scans";
    ASSERT_TRUE(model.advisoryReport());
    EXPECT_EQ(model.advisoryReport()->sourceSHA256, model.project()->inspection->sha256);
    EXPECT_EQ(model.advisoryStatus(), std::nullopt);

    // Cancelled with no run after it, as when the application quits: its engine is killed too.
    resources.installEngine({{"advisory_facts", {{"sleep", 120}}}});
    QFuture<void> last = model.refreshAdvisories();
    ASSERT_TRUE(resources.waitForEngineCalls(3));
    model.advisoryCancellation->cancel();
    ASSERT_TRUE(waitFor([&] { return last.isFinished(); }, 30'000));
    EXPECT_EQ(scans.load(), 1);
    EXPECT_FALSE(model.advisoryReport());
}

} // namespace
} // namespace pelorin::test
