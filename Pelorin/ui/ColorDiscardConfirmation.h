#pragma once

#include <functional>

class QMessageBox;
class QWidget;

namespace pelorin {

// Opens, window-modal over `parent`'s window, the question "Discard your color changes?" with
// "Discard changes" (destructive) and "Keep editing" (also Escape and closing the question). The
// answer runs once the question has closed; the box deletes itself.
QMessageBox* openColorDiscardConfirmation(QWidget& parent, std::function<void()> discard,
                                          std::function<void()> keepEditing);

} // namespace pelorin
