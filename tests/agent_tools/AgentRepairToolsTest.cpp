// Repairs, undo and redo as jobs that commit the prepared project, and recognition as a job of
// the document model.

#include "tests/agent_tools/AgentToolsFixture.h"

namespace pelorin::test {
namespace {

class AgentRepairTools : public AgentToolsFixture {
protected:
    void SetUp() override {
        LocalProject project = paragraphAndFigure();
        PDFInspection inspection = *project.inspection;
        inspection.nodes[2].canChangeAlt = true; // the figure
        project.inspection = std::move(inspection);
        openStored(project);
        switchOn();
    }
    json::Value repair(const json::Value& edits) {
        return call("pelorin_apply_repairs", revision({{"edits", edits}}));
    }
};

TEST_F(AgentRepairTools, ARepairAndItsUndoAreTwoCommittedActions) {
    const PDFEdits before = model.project()->edits;
    const std::uint64_t start = model.project()->revision;
    const json::Value repaired =
        finishJob(repair({{"nodes", {{{"id", "3"}, {"alt", "A red square"}}}}}));
    ASSERT_EQ(repaired["status"], "complete") << repaired.dump();
    EXPECT_EQ(repaired["result"]["revision"], model.project()->revision);
    EXPECT_GT(model.project()->revision, start);
    EXPECT_NE(model.project()->edits, before);

    const json::Value undone = finishJob(call("pelorin_undo", revision()));
    ASSERT_EQ(undone["status"], "complete") << undone.dump();
    EXPECT_EQ(model.project()->edits, before);
    EXPECT_GT(undone["result"]["revision"], repaired["result"]["revision"]);
    ASSERT_TRUE(model.project()->agentActivity);
    std::vector<std::string> actions;
    for (const AgentActivity& activity : *model.project()->agentActivity)
        actions.push_back(activity.action);
    EXPECT_EQ(actions, (std::vector<std::string>{"pelorin_apply_repairs", "pelorin_undo"}));
}

TEST_F(AgentRepairTools, NothingToStepToAndStaleRevisionsStartNoJob) {
    EXPECT_EQ(code(call("pelorin_undo", revision())), "no_history");
    finishJob(repair({{"nodes", {{{"id", "3"}, {"alt", "A red square"}}}}}));
    EXPECT_EQ(code(call("pelorin_redo", revision())), "no_history");
    json::Value stale = revision({{"edits", json::Value::object()}});
    stale["expected_revision"] = model.project()->revision - 1;
    EXPECT_EQ(code(call("pelorin_apply_repairs", stale)), "stale_document");
    EXPECT_FALSE(agents.activeJob());
}

TEST_F(AgentRepairTools, OnlyTheBooleanTrueForcesRecognition) {
    recognition.pages = {TranscriptPage::make(1, "Text", TranscriptPage::recognisedMethod, {}, {})};
    struct Case {
        json::Value force;
        bool forced;
    };
    for (const Case& example : {Case{nullptr, false}, Case{false, false}, Case{true, true}}) {
        json::Value arguments = revision();
        if (!example.force.is_null())
            arguments["force_ocr"] = example.force;
        const json::Value done = finishJob(call("pelorin_recognize_text", arguments));
        EXPECT_EQ(done["status"], "complete") << done.dump();
        EXPECT_EQ(recognition.forcedOCR, example.forced) << example.force.dump();
    }
    ASSERT_TRUE(model.project()->transcript);
}

} // namespace
} // namespace pelorin::test
