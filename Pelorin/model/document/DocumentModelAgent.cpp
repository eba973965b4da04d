#include "Pelorin/model/document/DocumentModel.h"

#include "core/agent/AgentFailure.h"

namespace pelorin {

namespace {

// What an agent's action changes in a project: the draft with its undo and redo history, the
// checked output and evidence that follow the draft, and the agent history, to which the action
// adds its line for the revision the project carries.
ResultChange agentWork(const LocalProject& changed, const std::string& client,
                       const std::string& action, const Clock& clock) {
    return [changed, client, action, &clock](LocalProject& project) {
        project.edits = changed.edits;
        project.undo = changed.undo;
        project.redo = changed.redo;
        project.candidate = changed.candidate;
        project.evidence = changed.evidence;
        project.clearedResult = changed.clearedResult;
        project.agentActivity = changed.agentActivity.value_or(std::vector<AgentActivity>());
        project.agentActivity->push_back(
            AgentActivity::create(client, action, project.revision, clock));
    };
}

} // namespace

QFuture<void> DocumentModel::commitAgent(LocalProject changed, const std::string& client,
                                         const std::string& action) {
    if (busy_)
        return failedFuture(
            std::make_exception_ptr(AgentFailure("busy", "Another operation is running.")));
    begin("Saving the agent action locally…");
    if (changed.agentActivity && changed.agentActivity->size() >= agentHistoryLimit) {
        end();
        return failedFuture(std::make_exception_ptr(
            AgentFailure("history_full", "This project has reached its agent-history limit. "
                                         "Export its PDF and report.")));
    }
    // The agent changed the project as it read it; what the open project gained since then
    // (working time, kept typed edits) is kept. A project that is no longer open stays as the
    // agent left it.
    LocalProject from = project_ && project_->id == changed.id ? *project_ : changed;
    ResultChange apply = agentWork(changed, client, action, services_.clock);
    LocalProject result = joinResult(project_, from, apply, services_.clock);
    // Saved directly, not through the save queue: the agent hears of success only once this
    // very state is stored, and only then is it shown.
    auto& store = services_.store;
    auto saved = detached(services_.executor, [&store, result] { store.save(result); });
    return awaitOutcome(
        saved, this,
        [this, from = std::move(from), result, apply = std::move(apply),
         joinedAt = publishedProjects_] {
            publishResult(from, result, joinedAt, apply);
            if (!project_->candidate)
                setShowCandidate(false);
            setNotice("Agent action saved. Review the draft and its validation before using the "
                      "output.");
            end();
        },
        [this](std::exception_ptr) { end(); });
}

} // namespace pelorin
