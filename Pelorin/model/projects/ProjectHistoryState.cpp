/*
 * Gates and runs the saving and restoring of checkpoints, with the model doing the actual work.
 * Both actions pass through attempt(), which turns a thrown exception into the error line and then
 * signals a change. The checkpoint list and handoff line are read from the model's project on each
 * call, so nothing here has to be kept in step with it.
 */
#include "Pelorin/model/projects/ProjectHistoryState.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "core/base/Text.h"
#include "core/project/LocalProject.h"

#include <exception>

namespace pelorin {

ProjectHistoryState::ProjectHistoryState(DocumentModel& editor, QObject* parent)
    : QObject(parent), editor_(editor) {
    for (auto signal : {&DocumentModel::projectChanged, &DocumentModel::busyChanged,
                        &DocumentModel::agentControlEnabledChanged})
        connect(&editor_, signal, this, &ProjectHistoryState::changed);
}

void ProjectHistoryState::setName(std::string name) {
    if (name == name_)
        return;
    name_ = std::move(name);
    emit changed();
}

void ProjectHistoryState::setSelected(std::optional<Uuid> checkpoint) {
    if (checkpoint == selected_)
        return;
    selected_ = checkpoint;
    emit changed();
}

std::vector<ProjectCheckpoint> ProjectHistoryState::checkpoints() const {
    const std::optional<LocalProject>& project = editor_.project();
    // Two things can be absent: the project itself, and the checkpoint list inside it. Both give
    // an empty list.
    if (!project || !project->checkpoints)
        return {};
    return *project->checkpoints;
}

bool ProjectHistoryState::canSave() const {
    // Trimming is only for the test: a name of three spaces is refused, while name_ keeps its
    // spaces.
    return editor_.canEdit() && !Text::trim(name_).empty();
}

bool ProjectHistoryState::canRestore() const {
    return editor_.canEdit() && selected_.has_value();
}

std::optional<std::string> ProjectHistoryState::handoffLine() const {
    const std::optional<LocalProject>& project = editor_.project();
    if (!project || !project->handoff)
        return std::nullopt;
    const ProjectHandoff& handoff = *project->handoff;
    // The first eight characters of the source project's id are enough to recognise it in a
    // sentence.
    return "Restored from project " + handoff.sourceProjectID.text().substr(0, 8) + ", revision " +
           std::to_string(handoff.sourceRevision) + ". " +
           std::to_string(handoff.previousReviewCount) +
           " previous review record(s) remain in the encrypted backup; they do not approve this "
           "restored output.";
}

// The old error is cleared only once the action has returned, so a failure replaces it directly.
// The closing signal is needed because the model may signal during the action, before name_ and
// error_ are settled.
template <class Action> void ProjectHistoryState::attempt(const Action& action) {
    try {
        action();
        error_.reset();
    } catch (const std::exception& failure) {
        error_ = failure.what();
    }
    emit changed();
}

void ProjectHistoryState::save() {
    attempt([this] {
        editor_.checkpoint(name_);
        // Reached only when checkpoint() did not throw, which is how a refused name stays in the
        // field.
        name_.clear();
    });
}

void ProjectHistoryState::restore() {
    // Guards the dereference in the action below.
    if (!selected_)
        return;
    attempt([this] { editor_.restoreCheckpoint(*selected_); });
}

} // namespace pelorin
