// The tool gate's shared checks and the status snapshot.

#include "core/base/Hashing.h"
#include "core/model/AgentActivity.h"
#include "tests/agent_controller/AgentFixture.h"

namespace pelorin::test {
namespace {

class AgentGate : public AgentFixture {
protected:
    json::Value revision(json::Value arguments = json::Value::object()) {
        const auto& project = model.project();
        arguments["project_id"] = project ? project->id.text() : "none";
        arguments["expected_revision"] = project ? project->revision : 0;
        return arguments;
    }
};

TEST_F(AgentGate, StatusAnswersInEveryStateOnceTheWorkspaceIsThere) {
    agents.connectionToken();
    EXPECT_EQ(code(call("pelorin_status")), "app_starting");
    agents.setEditor(&model);
    EXPECT_EQ(call("pelorin_status"), (json::Value{{"enabled", false},
                                                   {"content_sharing", false},
                                                   {"input_folder_allowed", false},
                                                   {"output_folder_allowed", false}}));
    EXPECT_EQ(code(call("pelorin_findings")), "control_paused");
}

TEST_F(AgentGate, SnapshotOfAProjectNeverValidated) {
    LocalProject project = currentProject();
    openStored(project);
    switchOn();
    const json::Value status = call("pelorin_status");
    EXPECT_EQ(status, (json::Value{{"enabled", true},
                                   {"content_sharing", false},
                                   {"input_folder_allowed", false},
                                   {"output_folder_allowed", false},
                                   {"project_id", project.id.text()},
                                   {"revision", model.project()->revision},
                                   {"busy", false},
                                   {"saved", true},
                                   {"job_id", nullptr},
                                   {"page_count", 3},
                                   {"repair_blocked", false},
                                   {"has_checked_output", false},
                                   {"source_sha256", sha256(project.original.view())}}));
}

TEST_F(AgentGate, SnapshotOfAValidatedProjectAndOfNoProject) {
    LocalProject project = currentProject();
    validate(project);
    openStored(project);
    switchOn();
    agents.setAllowContent(true);
    json::Value status = call("pelorin_status");
    EXPECT_EQ(status["content_sharing"], true);
    EXPECT_EQ(status["has_checked_output"], true);
    EXPECT_EQ(status["machine_result"], "cannot-tell");
    EXPECT_EQ(status["validation_execution"], "error");
    EXPECT_EQ(status["output_sha256"], project.evidence->outputSHA256);
    EXPECT_EQ(status["conformance_established"], false);
    EXPECT_TRUE(status["human_items_outstanding"].is_number_integer());

    const std::string job = agents.newJob("pelorin_validate");
    status = call("pelorin_status");
    EXPECT_EQ(status["busy"], true);
    EXPECT_EQ(status["job_id"], job);
}

TEST_F(AgentGate, TheSourceHashFollowsTheOpenProject) {
    const LocalProject first = currentProject({}, "first.pdf");
    const LocalProject second = currentProject({}, "second.pdf");
    openStored(first);
    switchOn();
    EXPECT_EQ(call("pelorin_status")["source_sha256"], sha256(first.original.view()));
    agents.setEnabled(false);
    openStored(second);
    switchOn();
    EXPECT_EQ(call("pelorin_status")["source_sha256"], sha256(second.original.view()));
}

TEST_F(AgentGate, BusyRefusesAllButTheJobToolsAndTheChecklist) {
    openStored(currentProject());
    switchOn();
    const std::string job = agents.newJob("pelorin_validate");
    EXPECT_EQ(code(call("pelorin_findings")), "busy");
    EXPECT_EQ(code(call("pelorin_apply_repairs", revision({{"edits", json::Value::object()}}))),
              "busy");
    EXPECT_EQ(poll(job)["status"], "running");
    EXPECT_NE(code(call("pelorin_review_checklist")), "busy");
    EXPECT_EQ(call("pelorin_cancel", {{"job_id", job}})["status"], "cancelling");
}

TEST_F(AgentGate, ContentIsSharedOnlyWhenTheUserAllowsIt) {
    openStored(currentProject());
    switchOn();
    EXPECT_EQ(code(call("pelorin_findings", {{"include_content", true}})), "content_not_shared");
    EXPECT_NE(code(call("pelorin_findings", {{"include_content", false}})), "content_not_shared");
    EXPECT_NE(code(call("pelorin_findings")), "content_not_shared");
    agents.setAllowContent(true);
    EXPECT_NE(code(call("pelorin_findings", {{"include_content", true}})), "content_not_shared");
}

TEST_F(AgentGate, AFullAgentHistoryRefusesOnlyCommittingTools) {
    LocalProject project = currentProject();
    project.agentActivity = std::vector<AgentActivity>(
        DocumentModel::agentHistoryLimit, AgentActivity::create("Claude", "pelorin_undo", 1));
    openStored(project);
    switchOn();
    for (const char* tool : {"pelorin_undo", "pelorin_redo", "pelorin_validate"})
        EXPECT_EQ(code(call(tool, revision())), "history_limit") << tool;
    for (const char* tool : {"pelorin_findings", "pelorin_review_checklist"})
        EXPECT_NE(code(call(tool)), "history_limit") << tool;
}

TEST_F(AgentGate, ToolsOfTheOpenProjectNeedOne) {
    agents.setEditor(&model);
    agents.setEnabled(true);
    ASSERT_TRUE(agents.enabled());
    EXPECT_EQ(code(call("pelorin_findings")), "no_document");
    EXPECT_EQ(code(call("pelorin_undo", revision())), "no_document");
    EXPECT_NE(code(call("pelorin_list_documents")), "no_document");
    EXPECT_EQ(code(call("pelorin_job", {{"job_id", "x"}})), "unknown_job");
}

TEST_F(AgentGate, ChangingToolsNeedTheCurrentRevision) {
    openStored(currentProject());
    switchOn();
    json::Value stale = revision();
    stale["expected_revision"] = model.project()->revision + 1;
    EXPECT_EQ(code(call("pelorin_undo", stale)), "stale_document");
    stale = revision();
    stale["project_id"] = Uuid::random().text();
    EXPECT_EQ(code(call("pelorin_undo", stale)), "stale_document");
}

TEST_F(AgentGate, TheFirstFailingCheckAnswers) {
    LocalProject project = currentProject();
    project.agentActivity = std::vector<AgentActivity>(
        DocumentModel::agentHistoryLimit, AgentActivity::create("Claude", "pelorin_undo", 1));
    openStored(project);
    switchOn();
    json::Value stale = revision();
    stale["expected_revision"] = 99;
    // Each check answers before the ones after it: paused, busy, content, history, revision.
    EXPECT_EQ(code(call("pelorin_validate", stale)), "history_limit");
    EXPECT_EQ(code(call("pelorin_findings", {{"include_content", true}})), "content_not_shared");
    agents.newJob("pelorin_validate");
    EXPECT_EQ(code(call("pelorin_findings", {{"include_content", true}})), "busy");
    agents.setEnabled(false);
    EXPECT_EQ(code(call("pelorin_findings", {{"include_content", true}})), "control_paused");
}

TEST_F(AgentGate, RecordsTheLastCallThatPassedTheSharedChecks) {
    openStored(currentProject());
    switchOn();
    call("pelorin_findings");
    EXPECT_EQ(agents.lastClient(), "Claude");
    EXPECT_EQ(agents.lastAction(), "findings");
    call("pelorin_status");
    call("pelorin_findings", {{"include_content", true}});
    EXPECT_EQ(agents.lastAction(), "findings") << "status and refused calls leave no record";
    call("pelorin_apply_repairs", revision({{"edits", json::Value::object()}}));
    EXPECT_EQ(agents.lastAction(), "apply_repairs");
}

} // namespace
} // namespace pelorin::test
