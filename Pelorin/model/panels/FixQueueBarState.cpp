#include "Pelorin/model/panels/FixQueueBarState.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "core/base/Text.h"
#include "core/guidance/FixQueue.h"

namespace pelorin {

FixQueueBarState FixQueueBarState::of(const std::vector<FixIssue>& issues,
                                      const std::optional<std::string>& id, bool canStep) {
    FixQueueBarState state;
    state.id = id;
    if (const std::optional<std::int64_t> position = FixQueue::position(id, issues))
        state.current = issues[static_cast<std::size_t>(*position - 1)];
    state.heading = headingOf(issues, id);
    state.previousEnabled = canStep && issues.size() >= 2;
    state.openToolEnabled = canStep && state.current && !state.current->needsValidation;
    state.nextEnabled = canStep && !issues.empty();
    if (state.current) {
        state.chip = std::string(FixIssue::rawValue(state.current->state));
        state.details = {state.current->source + ": " + state.current->title,
                         state.current->detail};
        if (state.current->needsValidation)
            state.details.emplace_back(validateFirst);
    } else {
        state.details = {issues.empty() ? noFindings : noLongerReported};
    }
    return state;
}

FixQueueBarState FixQueueBarState::of(const DocumentModel& editor) {
    return of(editor.fixIssues(), editor.fixIssueID(), editor.canStepFixQueue());
}

std::string FixQueueBarState::headingOf(const std::vector<FixIssue>& issues,
                                        const std::optional<std::string>& id) {
    const std::string count = std::to_string(issues.size());
    if (const std::optional<std::int64_t> position = FixQueue::position(id, issues))
        return "Issue " + std::to_string(*position) + " of " + count;
    return count + " open " + Text::plural(issues.size(), "issue", "issues");
}

std::optional<std::string>
FixQueueBarState::announcement(bool wasShown, const std::optional<std::string>& previousID) const {
    if (!wasShown || previousID == id || !current)
        return std::nullopt;
    return heading + ". " + current->title + ". " + std::string(FixIssue::rawValue(current->state));
}

} // namespace pelorin
