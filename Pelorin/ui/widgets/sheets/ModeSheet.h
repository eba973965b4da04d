#pragma once

#include "Pelorin/ui/widgets/pickers/SegmentedPicker.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QMessageBox;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace pelorin {

class AnnouncingLabel;
class Announcer;
class SheetWindowGuard;

// The frame of a workspace sheet that edits one draft in several modes: a column with the sheet's
// margins, the header with Cancel (Escape) and the save button, a mode picker, an announced error
// line and the stack of modes, each placed by the sheet in its own order. Closing the sheet's
// window runs `windowClosed` instead of closing; `leave` lets the sheet go through `close`.
class ModeSheet : public QWidget {
    Q_OBJECT

public:
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return save_; }
    AnnouncingLabel* errorLine() const { return error_; }
    // The discard question while it is open.
    QMessageBox* discardConfirmation() const;

protected:
    ModeSheet(const QString& name, Announcer& announcer, std::function<void()> close,
              std::function<void()> windowClosed, QWidget* parent);

    // The mode views read the sheet's model while they go, so a sheet's destructor calls this
    // before its model goes.
    void deleteViews();

    QVBoxLayout& column() const { return *column_; }
    QWidget* makeHeader(const QString& title, const QString& saveText, const QString& name,
                        std::function<void()> cancel, std::function<void()> save);
    // `chosen` runs with a clicked mode's position; the sheet then shows its model's mode.
    QWidget* makePicker(const QString& name, const QString& accessibleName, int width,
                        const std::vector<PickerSegment>& segments,
                        std::function<void(std::size_t)> chosen);
    AnnouncingLabel* makeErrorLine(const QString& name);
    // A label in the danger colour, tinted again when the palette changes.
    void tintAsDanger(QLabel& label);
    // The stack the modes are added to, placed last in the column with all the free height.
    QStackedWidget& addModes();
    QStackedWidget& modeStack() const { return *modeStack_; }

    QPushButton* modeButton(std::size_t index) const { return modes_.at(index); }
    // Checks the shown mode's segment and raises its view.
    void showMode(std::size_t shown);
    void showError(const std::optional<std::string>& error);
    // Asks `question` before unsaved changes are dropped, unless the question is open already.
    void askToDiscard(const QString& question, const QString& name, std::function<void()> discard,
                      std::function<void()> keepEditing);
    void leave();

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::function<void()> close_;
    Announcer& announcer_;
    SheetWindowGuard* windowGuard_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    std::vector<QPushButton*> modes_;
    QStackedWidget* modeStack_ = nullptr;
    std::vector<QPointer<QLabel>> dangerLabels_;
    QPointer<QMessageBox> confirmation_;
};

} // namespace pelorin
