#include "Pelorin/model/panels/WalkthroughBarState.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "core/guidance/FirstRunWalkthrough.h"

#include <algorithm>

namespace pelorin {

namespace {

using Action = WalkthroughStep::Action;

// The number of steps and the index of the last one, as the model's whole numbers.
const std::int64_t stepCount = static_cast<std::int64_t>(FirstRunWalkthrough::steps().size());
const std::int64_t lastIndex = stepCount - 1;

// The walkthrough opens the sample itself: a bar without a value stands at the second step.
constexpr std::int64_t firstShown = 1;

} // namespace

WalkthroughBarState WalkthroughBarState::of(std::optional<std::int64_t> walkthroughStep,
                                            const Gates& gates) {
    const std::int64_t value = walkthroughStep.value_or(firstShown);
    WalkthroughBarState state;
    // A value below the first step stands at the first, one past the last at the last.
    state.index = static_cast<std::size_t>(std::clamp<std::int64_t>(value, 0, lastIndex));
    state.step = FirstRunWalkthrough::steps()[state.index];
    state.last = value >= lastIndex;
    state.heading = "Step " + std::to_string(state.index + 1) + " of " + std::to_string(stepCount) +
                    ": " + state.step.title;
    state.actionEnabled = enabled(state.step.action, gates);
    state.backEnabled = state.index >= 2;
    state.forwardTitle = state.last ? "Finish" : "Next";
    state.skipShown = !state.last;
    return state;
}

WalkthroughBarState WalkthroughBarState::of(const DocumentModel& editor) {
    return of(editor.walkthroughStep(), gatesOf(editor));
}

WalkthroughBarState::Gates WalkthroughBarState::gatesOf(const DocumentModel& editor) {
    return {.busy = editor.busy(),
            .agentControl = editor.agentControlEnabled(),
            .canValidate = editor.canValidate(),
            .hasEvidence = editor.project() && editor.project()->evidence.has_value()};
}

bool WalkthroughBarState::enabled(Action action, const Gates& gates) {
    switch (action) {
    case Action::openSample:
    case Action::showIssues:
    case Action::showRepair:
        return !gates.busy;
    case Action::validate:
        return gates.canValidate;
    case Action::review:
        return gates.hasEvidence && !gates.busy && !gates.agentControl;
    }
    return false;
}

std::optional<std::int64_t> WalkthroughBarState::back(std::optional<std::int64_t> walkthroughStep) {
    if (!walkthroughStep)
        return walkthroughStep;
    const std::int64_t previous = *walkthroughStep - 1;
    return previous >= 1 && previous < stepCount ? std::optional(previous) : walkthroughStep;
}

std::optional<std::int64_t>
WalkthroughBarState::forward(std::optional<std::int64_t> walkthroughStep) {
    if (!walkthroughStep)
        return walkthroughStep;
    const std::int64_t next = *walkthroughStep + 1;
    return next >= 1 && next < stepCount ? std::optional(next) : std::nullopt;
}

bool WalkthroughBarState::keepsRunning(const std::optional<LocalProject>& project) {
    return project && project->filename == FirstRunWalkthrough::sampleFilename;
}

void WalkthroughBarState::perform(Action action, DocumentModel& editor) {
    switch (action) {
    case Action::openSample:
        return editor.startWalkthrough();
    case Action::showIssues:
        return editor.setSidebarSection("Checks");
    case Action::showRepair:
        editor.setSidebarSection("Structure");
        return editor.setShowInspector(true);
    case Action::validate:
        return editor.validate();
    case Action::review:
        return editor.setShowReview(true);
    }
}

std::optional<std::string> WalkthroughBarState::announcement(bool wasShown) const {
    if (!wasShown)
        return std::nullopt;
    return "Step " + std::to_string(index + 1) + " of " + std::to_string(stepCount) + ". " +
           step.title + ". " + step.detail;
}

} // namespace pelorin
