// Agent jobs: the table, the two ways of starting one, their outcomes, and the job tools.

#include "core/agent/AgentFailure.h"
#include "core/base/CancellationError.h"
#include "tests/agent_controller/AgentFixture.h"

#include <exception>

namespace pelorin::test {
namespace {

class AgentJobs : public AgentFixture {
protected:
    void SetUp() override {
        openStored(currentProject());
        switchOn();
    }

    // A `begin` job committing the open project, whose work counts its runs and ends with
    // `outcome`.
    std::string beginCounting(std::function<QFuture<json::Value>()> outcome) {
        const json::Value started =
            agents.begin("pelorin_undo", "Claude", *model.project(), [this, outcome] {
                ++runs;
                return outcome();
            });
        EXPECT_EQ(started["status"], "running");
        return started["job_id"];
    }

    static QFuture<json::Value> failing(std::exception_ptr failure) {
        return failedFuture<json::Value>(std::move(failure));
    }

    int runs = 0;
};

TEST_F(AgentJobs, ARunningJobShowsItsActionAndACompleteOneItsResultWithTheStatus) {
    const std::string job = beginCounting([] {
        return readyFuture(json::Value{{"output_sha256", "from the work"}, {"files", 3}});
    });
    EXPECT_EQ(poll(job),
              (json::Value{{"job_id", job}, {"status", "running"}, {"action", "pelorin_undo"}}));
    runTurns();
    const json::Value record = poll(job);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(record["status"], "complete");
    EXPECT_FALSE(record.contains("action"));
    const json::Value& result = record["result"];
    EXPECT_EQ(result["output_sha256"], "from the work") << "the work's keys win";
    EXPECT_EQ(result["files"], 3);
    EXPECT_EQ(result["busy"], false) << "the snapshot is taken after the job ended";
    EXPECT_EQ(result["job_id"], nullptr);
    EXPECT_EQ(result["project_id"], model.project()->id.text());
    EXPECT_FALSE(agents.activeJob());
}

TEST_F(AgentJobs, FailuresAreRecordedByKind) {
    struct Case {
        const char* name;
        std::exception_ptr failure;
        const char* status;
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"agent failure", std::make_exception_ptr(AgentFailure("busy", "Another one.")), "failed",
         "busy", "Another one."},
        {"cancellation", std::make_exception_ptr(CancellationError()), "cancelled", "cancelled",
         "Operation cancelled. Already completed actions are retained."},
        {"anything else", std::make_exception_ptr(std::runtime_error("disk full at /home/x")),
         "failed", "operation_failed",
         "The operation failed. Inspect the document in the app before retrying."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string job = beginCounting([&c] { return failing(c.failure); });
        runTurns();
        EXPECT_EQ(poll(job), (json::Value{{"job_id", job},
                                          {"status", c.status},
                                          {"error", {{"code", c.code}, {"message", c.message}}}}));
    }
    // Work that throws instead of failing its future is recorded the same way.
    const std::string job = agents.begin("pelorin_undo", "Claude", *model.project(), [] {
        throw AgentFailure("stale_document", "Changed.");
        return readyFuture(json::Value::object());
    })["job_id"];
    runTurns();
    EXPECT_EQ(poll(job)["error"]["code"], "stale_document");
}

TEST_F(AgentJobs, AQueuedJobEndsCancelledUnrunAfterASwitchOrACancel) {
    struct Case {
        const char* name;
        std::function<void(const std::string& job)> interrupt;
    };
    const Case cases[] = {
        {"off and on again",
         [this](const std::string&) {
             agents.setEnabled(false);
             agents.setEnabled(true);
         }},
        {"cancelled", [this](const std::string& job) {
             EXPECT_EQ(call("pelorin_cancel", {{"job_id", job}})["status"], "cancelling");
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runs = 0;
        const auto before = model.project()->revision;
        const std::string job = beginCounting([] { return readyFuture(json::Value::object()); });
        c.interrupt(job);
        runTurns();
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(poll(job)["status"], "cancelled");
        EXPECT_EQ(model.project()->revision, before);
    }
}

TEST_F(AgentJobs, CancellingAnswersOnlyForTheActiveJob) {
    EXPECT_EQ(code(call("pelorin_cancel", {{"job_id", "unknown"}})), "job_not_running");
    const std::string job = beginCounting([] { return readyFuture(json::Value::object()); });
    EXPECT_EQ(call("pelorin_cancel", {{"job_id", job}}),
              (json::Value{{"job_id", job}, {"status", "cancelling"}}));
    EXPECT_EQ(call("pelorin_cancel", {{"job_id", job}})["status"], "cancelling");
    EXPECT_EQ(poll(job)["status"], "cancelling");
    runTurns();
    EXPECT_EQ(code(call("pelorin_cancel", {{"job_id", job}})), "job_not_running");
}

TEST_F(AgentJobs, AFullTableKeepsOnlyTheActiveJob) {
    std::string first;
    for (std::size_t i = 0; i < AgentController::jobLimit; ++i) {
        const std::string job = agents.newJob("pelorin_undo");
        if (i == 0)
            first = job;
        agents.finish(job, json::Value::object());
    }
    EXPECT_EQ(poll(first)["status"], "complete");
    const std::string fresh = agents.newJob("pelorin_undo");
    EXPECT_EQ(code(poll(first)), "unknown_job");
    EXPECT_EQ(poll(fresh)["status"], "running");
}

TEST_F(AgentJobs, ACallbackJobCommitsTheOpenProjectAsTheAgentsAction) {
    const auto before = model.project()->revision;
    DocumentModel::Completion completion;
    const std::string job =
        agents.beginCallback("pelorin_validate", "Claude",
                             [&completion](auto done) { completion = std::move(done); })["job_id"];
    completion(nullptr);
    EXPECT_EQ(poll(job)["status"], "running") << "the completion is handled in a later turn";
    runTurns();
    EXPECT_EQ(poll(job)["status"], "complete");
    const auto& activity = model.project()->agentActivity;
    ASSERT_TRUE(activity);
    ASSERT_EQ(activity->size(), 1u);
    EXPECT_EQ(activity->back().action, "pelorin_validate");
    EXPECT_GT(model.project()->revision, before);
}

TEST_F(AgentJobs, ACallbackJobCompletingAfterTheUserTookOverCommitsNothing) {
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "switched off and on");
        const auto before = model.project()->revision;
        DocumentModel::Completion completion;
        const std::string job =
            agents.beginCallback("pelorin_validate", "Claude", [&completion](auto done) {
                completion = std::move(done);
            })["job_id"];
        if (cancelled) {
            call("pelorin_cancel", {{"job_id", job}});
        } else {
            agents.setEnabled(false);
            agents.setEnabled(true);
        }
        // The operation finished regardless of the cancellation.
        completion(nullptr);
        runTurns();
        EXPECT_EQ(poll(job)["status"], "cancelled");
        EXPECT_FALSE(model.project()->agentActivity);
        EXPECT_EQ(model.project()->revision, before);
    }
}

TEST_F(AgentJobs, ACallbackJobRecordsTheOperationsOrTheCommitsFailure) {
    DocumentModel::Completion completion;
    auto start = [&] {
        return agents
            .beginCallback("pelorin_validate", "Claude",
                           [&completion](auto done) { completion = std::move(done); })["job_id"]
            .get<std::string>();
    };
    std::string job = start();
    completion(std::make_exception_ptr(AgentFailure("unavailable", "Validation is unavailable.")));
    runTurns();
    EXPECT_EQ(poll(job)["error"]["code"], "unavailable");

    // An operation that throws instead of reporting does not leave the job running.
    job = agents.beginCallback("pelorin_open_document", "Claude", [](auto) {
        throw AgentFailure("file_not_allowed", "Only regular PDFs may be opened.");
    })["job_id"];
    EXPECT_FALSE(agents.activeJob());
    EXPECT_EQ(poll(job)["error"]["code"], "file_not_allowed");

    job = start();
    store.failures.push_back("The disk is full.");
    completion(nullptr);
    runTurns();
    EXPECT_EQ(poll(job)["status"], "failed");
    EXPECT_EQ(poll(job)["error"]["code"], "operation_failed");
}

TEST_F(AgentJobs, TheWorkingTimeSaveWaitsWhileAJobRuns) {
    ManualTimer timer;
    FakeActivity activity;
    model.runPeriodicWork(timer, activity, {});
    store.saves.clear();
    const std::string job = agents.newJob("pelorin_export");
    for (int cycle = 0; cycle < 6; ++cycle) {
        clock.advance(15);
        timer.fire();
    }
    settle();
    EXPECT_TRUE(store.saves.empty()) << "no quiet save while the job may commit";
    agents.finish(job, json::Value::object());
    clock.advance(15);
    timer.fire();
    settle();
    EXPECT_EQ(store.saves.size(), 1u);
}

} // namespace
} // namespace pelorin::test
