#pragma once

#include "Pelorin/model/projects/BackupSheetState.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pelorin {

class Announcer;
class AnnouncingLabel;
class SegmentedPicker;
class SheetWindowGuard;

// The encrypted project backup sheet: a thin view of BackupSheetState. Its passphrase fields are
// emptied at the end of every run and when the sheet goes.
class ProjectBackup final : public QWidget {
    Q_OBJECT

public:
    static constexpr int widthPoints = 580;

    ProjectBackup(DocumentModel& editor, FilePanels& panels, Executor& executor,
                  Announcer& announcer, std::function<void()> close, QWidget* parent = nullptr);
    ~ProjectBackup() override;

    BackupSheetState& state() { return state_; }
    SegmentedPicker* directionPicker() const { return picker_; }
    QLineEdit* passphraseField() const { return passphrase_; }
    QLineEdit* repeatField() const { return repeat_; }
    QPushButton* actionButton() const { return action_; }
    QPushButton* doneButton() const { return done_; }
    AnnouncingLabel* errorLine() const { return error_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // While a run works the sheet cannot be dismissed: Escape is taken here.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void emptyFields();

    BackupSheetState state_;
    SegmentedPicker* picker_ = nullptr;
    QLabel* explanation_ = nullptr;
    QLineEdit* passphrase_ = nullptr;
    QLineEdit* repeat_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    QWidget* progress_ = nullptr;
    QLabel* progressLine_ = nullptr;
    QPushButton* action_ = nullptr;
    QPushButton* done_ = nullptr;
    SheetWindowGuard* guard_ = nullptr;
    bool focused_ = false;
};

} // namespace pelorin
