/*
 * Runs agent operations as jobs: the reply names the job at once, and the client reads the outcome
 * later by its id. Work that returns a future is started in a later turn; work that reports
 * through a callback is started immediately. Both then commit to the project through the same step
 * and end in one of two finishing methods, which clear the active job and replace its record.
 * There is one active job at a time, and starting one does not check for another, so callers must
 * have ruled that out.
 */
#include "Pelorin/model/agent/AgentController.h"

#include "core/agent/AgentFailure.h"
#include "core/base/CancellationError.h"

namespace pelorin {

namespace {

// The reply to the call that starts a job, built apart from the stored record.
json::Value runningJob(const std::string& job) {
    return {{"job_id", job}, {"status", "running"}};
}

// The failure as a job records it: its status ("cancelled" or "failed") and its error object.
std::pair<std::string, json::Value> jobFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const AgentFailure& agentFailure) {
        return {"failed", agentFailure.object()["error"]};
    } catch (const CancellationError&) {
        return {"cancelled", AgentFailure("cancelled", "Operation cancelled. Already completed "
                                                       "actions are retained.")
                                 .object()["error"]};
    } catch (...) {
        // The exception's own text is dropped here, so the client sees only this general sentence.
        return {"failed", AgentFailure("operation_failed", "The operation failed. Inspect the "
                                                           "document in the app before retrying.")
                              .object()["error"]};
    }
}

// The reference points into the arguments and is valid only as long as they are.
const std::string& jobArgument(const json::Value& arguments) {
    // The schema requires "job_id" as text.
    return arguments.at("job_id").get_ref<const std::string&>();
}

} // namespace

std::string AgentController::newJob(const std::string& tool) {
    std::string job = Uuid::random().text();
    // At the limit all records but the active job's are dropped at once, not just the oldest.
    // Asking for a dropped job then gives "unknown_job".
    if (jobs_.size() >= jobLimit) {
        std::erase_if(jobs_, [this](const auto& entry) { return entry.first != activeJob_; });
    }
    jobs_[job] = {{"job_id", job}, {"status", "running"}, {"action", tool}};
    activeJob_ = job;
    // Mirrors the active job on the editor. Both finishing methods must clear it again.
    if (editor_)
        editor_->agentJobActive = true;
    return job;
}

// A job loses its claim when access is turned off, when it is cancelled, or when the generation
// has moved on since it started. A job started under A is unwanted once the generation is B, even
// though nobody cancelled it by id.
bool AgentController::jobStillWanted(const std::string& job, const Uuid& startedUnder) const {
    return enabled_ && generation_ == startedUnder && !cancelledJobs_.contains(job);
}

json::Value AgentController::begin(const std::string& tool, const std::string& client,
                                   LocalProject project, JobWork work) {
    const std::string job = newJob(tool);
    QPointer<AgentController> self(this);
    // The generation is captured now, not when the turn runs, so a change in between is noticed.
    // The posted turn lets the reply naming the job go first.
    services_.mainTurns.post([self, job, tool, startedUnder = generation_, client,
                              project = std::move(project), work = std::move(work)] {
        if (self)
            self->runJob(job, tool, startedUnder, client, project, work);
    });
    return runningJob(job);
}

void AgentController::runJob(const std::string& job, const std::string& tool,
                             const Uuid& startedUnder, const std::string& client,
                             const LocalProject& project, const JobWork& work) {
    // Access may have been withdrawn or the job cancelled between the post and this turn.
    if (!jobStillWanted(job, startedUnder)) {
        finishFailed(job, std::make_exception_ptr(CancellationError()));
        return;
    }
    // Work can fail by throwing before it returns a future, or later through that future. Both
    // must end the job, or it would stay active.
    QFuture<json::Value> outcome;
    try {
        outcome = work();
    } catch (...) {
        finishFailed(job, std::current_exception());
        return;
    }
    // The job's details and project are captured by value, because the references passed in may be
    // gone when the result arrives.
    await(
        outcome, this,
        [this, job, tool, startedUnder, client, project](const json::Value& result) {
            finishAfter(job, commitJob(job, startedUnder, project, client, tool), result);
        },
        [this, job](std::exception_ptr failure) { finishFailed(job, std::move(failure)); });
}

QFuture<void> AgentController::commitJob(const std::string& job, const Uuid& startedUnder,
                                         const LocalProject& project, const std::string& client,
                                         const std::string& action) {
    // Asked again after the work and before the open project is touched, so a job cancelled
    // meanwhile changes nothing through this commit. The refusal is a failed future, not an
    // exception, so the caller handles it like a failed commit.
    if (!jobStillWanted(job, startedUnder))
        return failedFuture(std::make_exception_ptr(CancellationError()));
    DocumentModel* model = editor_;
    if (model == nullptr)
        return failedFuture(std::make_exception_ptr(
            AgentFailure("app_starting", "Wait for the workspace to finish opening.")));
    return model->commitAgent(project, client, action);
}

void AgentController::finishAfter(const std::string& job, QFuture<void> committed,
                                  json::Value result) {
    // The outcome of the commit alone decides the record: a cancellation that arrives while a
    // successful commit is running still ends as "complete".
    await(
        std::move(committed), this,
        [this, job, result = std::move(result)] { finish(job, result); },
        [this, job](std::exception_ptr failure) { finishFailed(job, std::move(failure)); });
}

json::Value AgentController::beginCallback(const std::string& tool, const std::string& client,
                                           CallbackWork work) {
    const std::string job = newJob(tool);
    QPointer<AgentController> self(this);
    auto completion = [self, job, tool, client,
                       startedUnder = generation_](std::exception_ptr failure) {
        if (!self)
            return;
        // Also a completion called at once, inside `work`, is handled in a later turn, after
        // the reply that names the job.
        self->services_.mainTurns.post([self, job, tool, client, startedUnder, failure] {
            if (self)
                self->completeCallback(job, tool, client, startedUnder, failure);
        });
    };
    try {
        work(std::move(completion));
    } catch (...) {
        // An operation that fails before it could report ends the job as well, so the job
        // table never keeps a job running that nothing will finish.
        finishFailed(job, std::current_exception());
    }
    // Returned even if the work has just failed; the client then finds the failure in the job's
    // record.
    return runningJob(job);
}

void AgentController::completeCallback(const std::string& job, const std::string& tool,
                                       const std::string& client, const Uuid& startedUnder,
                                       std::exception_ptr failure) {
    if (failure) {
        finishFailed(job, std::move(failure));
        return;
    }
    // The user took over (or cancelled) while the operation ran: its result stays in the
    // project as the operation saved it, but it is not recorded as the agent's action.
    DocumentModel* model = editor_;
    // With no project there is nothing to commit, so a job still wanted completes with the status
    // snapshot alone.
    if (model == nullptr || !model->project()) {
        if (jobStillWanted(job, startedUnder))
            finish(job, json::Value::object());
        else
            finishFailed(job, std::make_exception_ptr(CancellationError()));
        return;
    }
    // Commits the project as it stands after the operation, not a copy from before it.
    finishAfter(job, commitJob(job, startedUnder, *model->project(), client, tool),
                json::Value::object());
}

void AgentController::finish(const std::string& job, json::Value result) {
    // Cleared before the snapshot below, which would otherwise name this job as active and report
    // busy.
    activeJob_.reset();
    cancelledJobs_.erase(job);
    if (editor_)
        editor_->agentJobActive = false;
    if (!result.is_object())
        result = json::Value::object();
    // The snapshot is taken after the job ended; the work's own keys win.
    const json::Value snapshot = status();
    // If the work returned revision 5 and the snapshot says 6, the result keeps 5; keys the work
    // did not set are filled in.
    for (const auto& entry : snapshot.items())
        if (!result.contains(entry.key()))
            result[entry.key()] = entry.value();
    jobs_[job] = {{"job_id", job}, {"status", "complete"}, {"result", std::move(result)}};
}

// Clears the same state as a successful end, but records an error in place of a result and adds no
// snapshot.
void AgentController::finishFailed(const std::string& job, std::exception_ptr failure) {
    activeJob_.reset();
    cancelledJobs_.erase(job);
    if (editor_)
        editor_->agentJobActive = false;
    auto [state, error] = jobFailure(std::move(failure));
    jobs_[job] = {{"job_id", job}, {"status", std::move(state)}, {"error", std::move(error)}};
}

json::Value AgentController::jobRecord(const json::Value& arguments) const {
    const auto found = jobs_.find(jobArgument(arguments));
    if (found == jobs_.end())
        throw AgentFailure("unknown_job", "This job is not in the current app session.");
    return found->second;
}

json::Value AgentController::cancelJob(const json::Value& arguments) {
    const std::string& job = jobArgument(arguments);
    // Finished and unknown ids are refused alike; with no active job, no id matches.
    if (activeJob_ != job)
        throw AgentFailure("job_not_running", "That job is no longer running. Read its result.");
    // Marked before the editor is told to stop, so whatever the operation reports afterwards is
    // already judged as cancelled.
    cancelledJobs_.insert(job);
    if (editor_)
        editor_->cancel();
    // The job remains the active one until its work reports back, so the app still counts as busy.
    // The finishing method then overwrites this status.
    if (const auto found = jobs_.find(job); found != jobs_.end())
        found->second["status"] = "cancelling";
    return {{"job_id", job}, {"status", "cancelling"}};
}

} // namespace pelorin
