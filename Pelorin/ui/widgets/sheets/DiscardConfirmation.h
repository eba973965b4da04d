#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace pelorin {

// Opens, window-modal over `parent`'s window, the question `question` with "Discard changes"
// (destructive) and "Keep editing" (also Escape and closing the question). The box is named
// `name` and its buttons `name`.discard and `name`.keep. The answer runs once the question has
// closed; the box deletes itself.
QMessageBox* openDiscardConfirmation(QWidget& parent, const QString& question, const QString& name,
                                     std::function<void()> discard,
                                     std::function<void()> keepEditing);

} // namespace pelorin
