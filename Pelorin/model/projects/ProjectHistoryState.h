#pragma once

#include "Pelorin/model/document/DocumentModel.h"
#include "core/base/Uuid.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The repair checkpoints sheet without its widgets: the person saves the open project's draft as
// a named checkpoint and puts a chosen checkpoint's edits back into the draft, both through the
// document model. It owns only what is typed, the selection and the error line; the list, the
// handoff line and both gates follow the model as it changes (`changed`).
class ProjectHistoryState final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* title = "Repair checkpoints";
    static constexpr const char* explanation =
        "Keep a named draft before making larger changes. Restoring different edits clears their "
        "previous validation and review evidence.";
    static constexpr const char* namePlaceholder = "Checkpoint name";
    static constexpr const char* saveTitle = "Save checkpoint";
    static constexpr const char* restoreHint = "Select a checkpoint to restore its edits.";
    static constexpr const char* restoreTitle = "Restore selected draft";
    static constexpr const char* note = "Checkpoints are encrypted with this project on your "
                                        "computer. Undo repair can reverse a restoration.";

    explicit ProjectHistoryState(DocumentModel& editor, QObject* parent = nullptr);

    const std::string& name() const { return name_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::optional<Uuid>& selected() const { return selected_; }
    void setName(std::string name);
    void setSelected(std::optional<Uuid> checkpoint);

    // The open project's checkpoints, oldest first; none without a project.
    std::vector<ProjectCheckpoint> checkpoints() const;
    // Editing is open and the name holds more than white space.
    bool canSave() const;
    // Editing is open and a checkpoint is selected.
    bool canRestore() const;
    // Where the open project came from when it was restored from a portable backup; nothing for
    // any other project.
    std::optional<std::string> handoffLine() const;

    // Saves the draft under the name as typed (the model trims it). Success empties the name and
    // the error line; a refusal shows its sentence and keeps the name.
    void save();
    // Puts the selected checkpoint's edits back; the selection stays either way.
    void restore();

signals:
    // Anything shown may have changed.
    void changed();

private:
    template <class Action> void attempt(const Action& action);

    DocumentModel& editor_;
    std::string name_;
    std::optional<std::string> error_;
    std::optional<Uuid> selected_;
};

} // namespace pelorin
