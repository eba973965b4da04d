#pragma once

#include "Pelorin/model/batch/BatchWorkspaceState.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMessageBox;
class QPushButton;

namespace pelorin {

class Announcer;
class AnnouncingLabel;
class SheetWindowGuard;

// The "Local batch remediation" sheet: a thin view of BatchWorkspaceState. It lists the saved
// templates once it is shown, asks before adding imported templates, and cannot be closed while a
// run is under way.
class BatchWorkspace final : public QWidget {
    Q_OBJECT

public:
    BatchWorkspace(DocumentModel& editor, FilePanels& panels, std::shared_ptr<RuleLibrary> library,
                   FileSystem& files, Executor& executor, BatchWorkspaceState::BatchRun run,
                   Announcer& announcer, std::function<void()> close, QWidget* parent = nullptr);

    BatchWorkspaceState& state() { return state_; }
    QPushButton* doneButton() const { return done_; }
    QGroupBox* templateGroup() const { return group_; }
    QLineEdit* nameField() const { return name_; }
    QMenu* loadMenu() const { return loadMenu_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* exportButton() const { return export_; }
    // The five toggles, in the form's order.
    const std::vector<QCheckBox*>& toggles() const { return toggles_; }
    QLabel* pdfuaNote() const { return pdfuaNote_; }
    QPushButton* chooseButton() const { return choose_; }
    QLabel* summary() const { return summary_; }
    QPushButton* runButton() const { return run_; }
    QPushButton* cancelButton() const { return cancel_; }
    QListWidget* results() const { return results_; }
    QPushButton* openButton() const { return open_; }
    AnnouncingLabel* errorLine() const { return error_; }
    // The confirmation of the waiting import, while it is shown.
    QMessageBox* importConfirmation() const { return confirmation_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Escape does not leave while a run is under way.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeTemplateGroup();
    QWidget* makeQueueRow();
    QWidget* makeOpenRow();
    QCheckBox* toggle(const QString& text, const char* name, std::function<void(bool)> set);
    void refresh();
    void fillForm();
    void fillMenu();
    void fillResults();
    void confirmImport();

    BatchWorkspaceState state_;
    SheetWindowGuard* guard_ = nullptr;
    QPushButton* done_ = nullptr;
    QGroupBox* group_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* language_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    QPushButton* load_ = nullptr;
    QMenu* loadMenu_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* delete_ = nullptr;
    std::vector<QCheckBox*> toggles_;
    QLabel* pdfuaNote_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* choose_ = nullptr;
    QLabel* summary_ = nullptr;
    QWidget* progress_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QListWidget* results_ = nullptr;
    QPushButton* open_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    QMessageBox* confirmation_ = nullptr;
    // The saved rules the load menu lists.
    std::vector<LocalRepairRule> menuRules_;
    bool started_ = false;
};

} // namespace pelorin
