// Navigation, observations on the exact checked output and the export into the output folder.

#include "core/base/Hashing.h"
#include "tests/agent_tools/AgentToolsFixture.h"

namespace pelorin::test {
namespace {

class AgentReviewTools : public AgentToolsFixture {
protected:
    void openValidated() {
        LocalProject project = paragraphAndFigure();
        validate(project);
        openStored(project);
        switchOn();
    }
    json::Value observe(const std::string& notes = "The figure's description looks right.") {
        return call("pelorin_add_observation",
                    revision({{"criterion_id", "WCAG-1.1.1"}, {"notes", notes}}));
    }
    std::vector<std::string> namesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename());
        std::ranges::sort(names);
        return names;
    }
};

TEST_F(AgentReviewTools, NavigationShowsWhatItAcceptsUntilARefusal) {
    openStored(paragraphAndFigure());
    switchOn();
    const auto shown = model.selectedPage();
    EXPECT_EQ(code(call("pelorin_navigate", {{"page", 4}})), "page_unavailable");
    EXPECT_EQ(model.selectedPage(), shown);

    const auto selected = model.selectedNode();
    EXPECT_EQ(code(call("pelorin_navigate", {{"page", 2}, {"node_id", "9"}})), "unknown_element");
    EXPECT_EQ(model.selectedPage(), 2);
    EXPECT_EQ(model.selectedNode(), selected);

    EXPECT_EQ(call("pelorin_navigate", {{"panel", "Checks"}, {"node_id", "3"}}),
              (json::Value{{"shown", true}}));
    EXPECT_EQ(model.sidebarSection(), "Checks");
    EXPECT_EQ(model.selectedNode(), "3");
    EXPECT_EQ(code(call("pelorin_navigate", {{"checked_output", true}})), "no_checked_output");
    EXPECT_FALSE(model.showCandidate());
}

TEST_F(AgentReviewTools, ObservationsNeedTheExactOutput) {
    openStored(paragraphAndFigure());
    switchOn();
    EXPECT_EQ(code(observe()), "validate_first");
}

TEST_F(AgentReviewTools, TheFiveHundredthObservationIsTheLast) {
    LocalProject project = paragraphAndFigure();
    validate(project);
    project.evidence->agentObservations = std::vector<AgentObservation>(499, AgentObservation{});
    openStored(project);
    switchOn();
    const json::Value done = finishJob(observe());
    ASSERT_EQ(done["status"], "complete") << done.dump();
    EXPECT_EQ(done["result"]["human_review_changed"], false);
    const auto& observations = *model.project()->evidence->agentObservations;
    ASSERT_EQ(observations.size(), 500U);
    EXPECT_EQ(observations.back().client, "Claude");
    EXPECT_EQ(observations.back().outputSHA256, project.evidence->outputSHA256);
    EXPECT_EQ(code(observe()), "observation_limit");
}

TEST_F(AgentReviewTools, ExportWritesThreeNewFilesAndCommits) {
    openValidated();
    EXPECT_EQ(code(call("pelorin_export", revision())), "export_unavailable");
    const auto output = grant(true, "out");
    const json::Value done = finishJob(call("pelorin_export", revision()));
    ASSERT_EQ(done["status"], "complete") << done.dump();
    const json::Value files = done["result"]["files"];
    ASSERT_EQ(files.size(), 3U);
    const std::string base = files[0].get<std::string>().substr(0, 44);
    EXPECT_TRUE(base.starts_with("Pelorin-"));
    EXPECT_EQ(files, (json::Value{base + ".pdf", base + ".html", base + ".json"}));
    EXPECT_EQ(namesIn(output),
              (std::vector<std::string>{base + ".html", base + ".json", base + ".pdf"}));
    EXPECT_EQ(done["result"]["output_sha256"], sha256(byteView("%PDF-1.7 checked")));
    EXPECT_EQ(done["result"]["human_review_required"], true);
    EXPECT_EQ(model.project()->agentActivity->back().action, "pelorin_export");
}

TEST_F(AgentReviewTools, AnExportWhoseCommitFailsKeepsItsFiles) {
    openValidated();
    const auto output = grant(true, "out");
    const json::Value started = call("pelorin_export", revision());
    doubles.turns.runNext(); // the job's work starts the writing off the GUI thread
    ASSERT_TRUE(doubles.worker.runNext());
    store.failures.push_back("The disk is full.");
    const json::Value done = finishJob(started);
    EXPECT_EQ(done["status"], "failed");
    EXPECT_EQ(namesIn(output).size(), 3U);
}

// The export's files are written off the GUI thread; a person who takes over (or an agent that
// cancels) while they are written keeps the project as it then is: the finished export commits
// nothing and records no agent action.
TEST_F(AgentReviewTools, AnExportFinishingAfterATakeOverOrACancelCommitsNothing) {
    for (const bool takeOver : {true, false}) {
        SCOPED_TRACE(takeOver ? "paused and taken over" : "cancelled");
        agents.setEnabled(false);
        openValidated();
        const auto output = grant(true, "out" + std::to_string(takeOver));
        const json::Value started = call("pelorin_export", revision());
        doubles.turns.runNext(); // the job's work starts the writing off the GUI thread
        if (takeOver) {
            agents.setEnabled(false);
            model.setElementLanguage("3", "de-DE");
            settle();
        } else {
            EXPECT_EQ(call("pelorin_cancel", {{"job_id", started["job_id"]}})["status"],
                      "cancelling");
        }
        const LocalProject before = *model.project();
        ASSERT_TRUE(doubles.worker.runNext());
        runTurns();
        EXPECT_EQ(namesIn(output).size(), 3U) << "the files written stay";
        EXPECT_EQ(model.project()->revision, before.revision);
        EXPECT_EQ(model.project()->edits, before.edits);
        EXPECT_EQ(model.project()->undo.size(), before.undo.size());
        EXPECT_FALSE(model.project()->agentActivity);
        if (takeOver) {
            ASSERT_EQ(model.project()->edits.nodes.size(), 1U) << "the person's edit stays";
            switchOn();
        }
        EXPECT_EQ(poll(started["job_id"])["status"], "cancelled");
    }
}

} // namespace
} // namespace pelorin::test
