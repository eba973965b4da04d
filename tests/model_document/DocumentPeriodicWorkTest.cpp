// The periodic work of the main window: typed-edit autosave, working time and its quiet saves,
// and the working-time preferences.

#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

namespace pelorin::test {
namespace {

// Drives the model's periodic cycle by hand: the fixture gives runPeriodicWork a manual timer, a
// fake activity and a callback that counts autosaves. A test moves the shared clock, fires the
// timer and reads the seconds back from activeWork. A cycle credits the gap since the previous
// cycle if the gap and the activity allow it, and leaves revision and modifiedAt alone. Saves wait
// on the executor, so settle() runs before a test expects one in the store.
class DocumentPeriodicWork : public ModelFixture {
protected:
    ManualTimer timer;
    FakeActivity activity;
    int autosaves = 0;

    void SetUp() override {
        model.runPeriodicWork(timer, activity, [this] { ++autosaves; });
    }

    void openProject() {
        openStored(currentProject());
        store.saves.clear();
    }

    // Waits `seconds` and runs a cycle.
    void cycleAfter(double seconds) {
        clock.advance(seconds);
        timer.fire();
    }

    // Needs an open project; one that has no work record yet reads as 0 seconds.
    std::int64_t counted() const {
        const auto& work = model.project()->activeWork;
        return work ? work->seconds : 0;
    }

    // Keeps the model busy with a recognition that waits on the executor.
    void beBusy() {
        model.startRecognition(false);
        ASSERT_TRUE(model.busy());
    }
};

TEST_F(DocumentPeriodicWork, WakesEveryFifteenSecondsAndAutosavesTypedEdits) {
    EXPECT_EQ(timer.interval, std::chrono::milliseconds(15'000));
    timer.fire();
    timer.fire();
    EXPECT_EQ(autosaves, 2) << "also without a project";
    // From here a fire must do nothing, so the count stays at 2.
    timer.stop();
    timer.fire();
    EXPECT_EQ(autosaves, 2);
}

TEST_F(DocumentPeriodicWork, CountsOnlyActiveTime) {
    struct Case {
        const char* name;
        double gap;
        bool active;
        double idle;
        bool busy;
        std::int64_t counted;
    };
    // The idle limit is exclusive and the gap limit inclusive: 119.5 idle seconds still count and
    // 120 do not, while a gap of 60 counts and one of 60.5 is dropped whole, not cut to 60. A
    // running job outweighs both the background and 500 idle seconds.
    const Case cases[] = {
        {"active with recent input", 15, true, 10, false, 15},
        {"idle just below the limit", 15, true, 119.5, false, 15},
        {"idle at the limit", 15, true, 120, false, 0},
        {"in the background", 15, false, 0, false, 0},
        {"a job runs, in the background and idle", 15, false, 500, true, 15},
        {"a gap of one minute", 60, true, 0, false, 60},
        {"a gap over one minute, as after a sleep", 60.5, true, 0, false, 0},
        {"halves round away from zero", 14.5, true, 0, false, 15},
        {"below half a second", 0.4, true, 0, false, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        openProject();
        const std::uint64_t revision = model.project()->revision;
        const Date modified = model.project()->modifiedAt;
        cycleAfter(60); // the clock's previous cycle
        activity.active = row.active;
        activity.idle = row.idle;
        if (row.busy)
            beBusy();
        // Read after the 60-second cycle, so whatever that cycle credited stays out of the
        // difference.
        const std::int64_t before = counted();
        cycleAfter(row.gap);
        EXPECT_EQ(counted() - before, row.counted);
        EXPECT_EQ(model.project()->revision, revision) << "working time is no edit";
        EXPECT_EQ(model.project()->modifiedAt, modified);
        settle();
        // The next row's opening cycle runs before its own activity is set, so this row's values
        // must not linger.
        activity = FakeActivity{};
    }
}

TEST_F(DocumentPeriodicWork, TheFirstCycleCountsNothingAndTheClockMovesWithoutAProject) {
    timer.fire(); // the first cycle, without a project
    openProject();
    cycleAfter(15);
    EXPECT_EQ(counted(), 15) << "the cycle without a project moved the clock";
    EXPECT_TRUE(store.saves.empty());

    DocumentModel other{DocumentServices{engine, store, panels, preferences, systemLog, clock,
                                         executor, diagnostics, FileSystem::real(), recognition}};
    ManualTimer otherTimer;
    other.runPeriodicWork(otherTimer, activity, {});
    // The stored copy already carries 15 seconds, so a first cycle that credited its gap would
    // show 30.
    store.stored[model.project()->id] = *model.project();
    other.openProject(model.project()->id);
    settle();
    clock.advance(15);
    otherTimer.fire();
    EXPECT_EQ(other.project()->activeWork->seconds, 15) << "its first cycle counted nothing";
}

TEST_F(DocumentPeriodicWork, SavesQuietlyOnceMoreThanAMinuteIsCounted) {
    openProject();
    // Sets the starting point and counts nothing. The next three cycles make 45 seconds, the
    // fourth reaches 60 and brings the save.
    timer.fire();
    for (int cycle = 1; cycle <= 3; ++cycle)
        cycleAfter(15);
    settle();
    EXPECT_TRUE(store.saves.empty()) << "45 seconds";
    cycleAfter(15);
    settle();
    ASSERT_EQ(store.saves.size(), 1u) << "60 seconds";
    EXPECT_EQ(store.saves[0].activeWork->seconds, 60);
    EXPECT_TRUE(model.saved()) << "a quiet save";

    // While busy the seconds carry over; the first free cycle that counts saves them.
    beBusy();
    for (int cycle = 1; cycle <= 5; ++cycle)
        cycleAfter(15);
    EXPECT_EQ(store.saves.size(), 1u);
    settle(); // the recognition ends, with its own save
    // Drops the recognition's save so that the one left is the cycle's. Its total is the 60 saved
    // before, 75 from the five busy cycles and 15 from the free one, 150 in all.
    store.saves.clear();
    cycleAfter(15);
    settle();
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(store.saves[0].activeWork->seconds, 60 + 6 * 15);
}

TEST_F(DocumentPeriodicWork, WorkPreferencesAreClampedAndSavedQuietly) {
    model.setWorkPreferences(10, true); // no project: nothing
    openProject();
    const std::uint64_t revision = model.project()->revision;
    // Values are held between 0 and 1,000,000, and an unset value stays unset instead of becoming
    // 0.
    const std::vector<std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>> cases{
        {30, 30},
        {-5, 0},
        {2'000'000, 1'000'000},
        {1'000'000, 1'000'000},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [given, kept] : cases) {
        model.setWorkPreferences(given, true);
        EXPECT_EQ(model.project()->activeWork, (ActiveWorkRecord{0, kept, true}));
        EXPECT_EQ(model.project()->revision, revision) << "no edit";
    }
    // Puts 3600 counted seconds into the record first, because with 0 seconds a preference change
    // that reset the count would go unnoticed.
    LocalProject worked = *model.project();
    worked.activeWork = ActiveWorkRecord{3600, 60, true};
    model.update(worked);
    settle();
    store.saves.clear();
    const std::uint64_t updated = model.project()->revision;
    model.setWorkPreferences(45, false);
    EXPECT_EQ(model.project()->activeWork, (ActiveWorkRecord{3600, 45, false})) << "keeps seconds";
    EXPECT_EQ(model.project()->revision, updated);
    settle();
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(store.saves[0].activeWork, model.project()->activeWork);
}

} // namespace
} // namespace pelorin::test
