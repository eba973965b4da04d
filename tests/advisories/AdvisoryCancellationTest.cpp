// A newer advisory run stops the one before at once: the older run's engine program is killed
// rather than left to finish.

#include "core/storage/ProjectStore.h"
#include "core/storage/SymmetricKey.h"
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
    QFuture<void> second = model.refreshAdvisories();
    ASSERT_TRUE(waitFor([&] { return first.isFinished(); }, 30'000))
        << "the first run's engine still runs";
    ASSERT_TRUE(resources.waitForEngineCalls(2));
    EXPECT_EQ(model.advisoryStatus(), std::string("Running on this computer."));

    model.advisoryCancellation->cancel();
    ASSERT_TRUE(waitFor([&] { return second.isFinished(); }, 30'000));
    EXPECT_EQ(scans.load(), 0);
    EXPECT_FALSE(model.advisoryReport());
}

} // namespace
} // namespace pelorin::test
