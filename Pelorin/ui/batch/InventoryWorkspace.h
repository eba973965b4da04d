#pragma once

#include "Pelorin/model/batch/InventoryWorkspaceState.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace pelorin {

class Announcer;
class AnnouncingLabel;
class SheetWindowGuard;

// The folder inventory sheet: a thin view of InventoryWorkspaceState. While a scan runs the sheet
// cannot be dismissed (Done, Escape and the window's close wait) and "Cancel scan" is its only
// action; rows can still be selected.
class InventoryWorkspace final : public QWidget {
    Q_OBJECT

public:
    InventoryWorkspace(DocumentModel& editor, FilePanels& panels,
                       std::shared_ptr<const InventoryScanner> scanner, FileSystem& files,
                       Executor& executor, Announcer& announcer, std::function<void()> close,
                       QWidget* parent = nullptr);

    InventoryWorkspaceState& state() { return state_; }
    QPushButton* doneButton() const { return done_; }
    QPushButton* chooseButton() const { return choose_; }
    QLabel* folderName() const { return folder_; }
    QSpinBox* depthStepper() const { return depth_; }
    QPushButton* scanAgainButton() const { return scanAgain_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* progressLine() const { return progress_; }
    QWidget* truncationWarning() const { return truncation_; }
    QListWidget* list() const { return list_; }
    QLabel* summaryLine() const { return summary_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* openButton() const { return open_; }
    AnnouncingLabel* errorLine() const { return error_; }
    QLabel* noticeLine() const { return notice_; }

protected:
    void showEvent(QShowEvent* event) override;
    // While a scan runs the sheet cannot be dismissed: Escape is taken here.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeControlsRow();
    QWidget* makeBottomBar();
    void refresh();
    void fillList();

    InventoryWorkspaceState state_;
    SheetWindowGuard* guard_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* choose_ = nullptr;
    QLabel* folder_ = nullptr;
    QSpinBox* depth_ = nullptr;
    QProgressBar* spinner_ = nullptr;
    QPushButton* scanAgain_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* progress_ = nullptr;
    QWidget* truncation_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* open_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    QLabel* notice_ = nullptr;
    bool focused_ = false;
};

} // namespace pelorin
