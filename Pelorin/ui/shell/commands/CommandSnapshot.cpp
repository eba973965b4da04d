/*
 * Copies what the menus and toolbar need out of the live model and controller into a plain value,
 * which later changes to either do not touch.
 */
#include "Pelorin/ui/shell/commands/CommandSnapshot.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/document/DocumentModel.h"

namespace pelorin {

CommandSnapshot CommandSnapshot::of(const DocumentModel* editor, const AgentController& agents,
                                    bool showSidebar, bool otherWindowInFront) {
    CommandSnapshot snapshot;
    // These three do not depend on a document, so they are set before the early return.
    snapshot.agentEnabled = agents.enabled();
    snapshot.showSidebar = showSidebar;
    snapshot.otherWindowInFront = otherWindowInFront;
    // Without a model the remaining fields keep their defaults: no project, nothing allowed, both
    // histories empty.
    if (!editor)
        return snapshot;
    snapshot.editor = true;
    snapshot.busy = editor->busy();
    snapshot.canEdit = editor->canEdit();
    snapshot.canValidate = editor->canValidate();
    snapshot.canExport = editor->canExport();
    snapshot.showInspector = editor->showInspector();
    snapshot.showReadingOrder = editor->showReadingOrder();
    snapshot.canStepFixQueue = editor->canStepFixQueue();
    // Without a project undoEmpty and redoEmpty stay true, which keeps undo and redo disabled.
    if (const std::optional<LocalProject>& project = editor->project()) {
        snapshot.project = true;
        snapshot.evidence = project->evidence.has_value();
        snapshot.candidate = project->candidate.has_value();
        snapshot.undoEmpty = project->undo.empty();
        snapshot.redoEmpty = project->redo.empty();
    }
    return snapshot;
}

} // namespace pelorin
