#pragma once

#include <functional>

class QMessageBox;
class QWidget;

namespace pelorin {

// What each answer of the structure workspace's leave confirmation does.
struct StructureLeaveChoices {
    std::function<void()> saveDraft;
    std::function<void()> discardChanges;
    std::function<void()> keepEditing;
};

// Opens, window-modal over `parent`'s window, the question "Save your structure changes?" with
// "Save draft", "Discard changes" (destructive) and "Keep editing" (Escape and closing the
// question also keep editing). The answer runs once the question has closed; the box deletes
// itself.
QMessageBox* openStructureLeaveConfirmation(QWidget& parent, StructureLeaveChoices choices);

} // namespace pelorin
