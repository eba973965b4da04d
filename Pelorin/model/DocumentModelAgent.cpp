/*
 * Saves an agent's edit as a new project revision with an entry in its activity list, and shows it
 * only after the store has accepted it. Refusals come back as failed futures, not as exceptions.
 */
#include "Pelorin/model/DocumentModel.h"

#include "core/agent/AgentFailure.h"

namespace pelorin {

QFuture<void> DocumentModel::commitAgent(LocalProject changed, const std::string& client,
                                         const std::string& action) {
    if (busy_)
        return failedFuture(
            std::make_exception_ptr(AgentFailure("busy", "Another operation is running.")));
    begin("Saving the agent action locally…");
    // Checked before the entry is added: a list one short of agentHistoryLimit still takes this
    // action, a full one refuses it.
    if (changed.agentActivity && changed.agentActivity->size() >= agentHistoryLimit) {
        // Ends what begin() started, as no save will run to do so.
        end();
        return failedFuture(std::make_exception_ptr(
            AgentFailure("history_full", "This project has reached its agent-history limit. "
                                         "Export its PDF and report.")));
    }
    // Counted before the activity entry is made, because the entry records the new revision
    // number.
    changed.countRevision(services_.clock);
    if (!changed.agentActivity)
        changed.agentActivity.emplace();
    changed.agentActivity->push_back(
        AgentActivity::create(client, action, changed.revision, services_.clock));
    // Saved directly, not through the save queue: the agent hears of success only once this
    // very state is stored, and only then is it shown.
    auto& store = services_.store;
    auto saved = detached(services_.executor, [&store, changed] { store.save(changed); });
    return awaitOutcome(
        saved, this,
        [this, changed] {
            const bool hasCandidate = changed.candidate.has_value();
            ++newestUpdate_;
            setProject(changed);
            setSaved(true);
            if (!hasCandidate)
                setShowCandidate(false);
            setNotice("Agent action saved. Review the draft and its validation before using the "
                      "output.");
            end();
        },
        [this](std::exception_ptr) { end(); });
}

} // namespace pelorin
