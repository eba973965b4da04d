#pragma once

#include "Pelorin/model/projects/ProjectLibraryState.h"

#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace pelorin {

class Announcer;
class AnnouncingLabel;
class EmptyStateView;
class SegmentedPicker;

// The saved projects sheet: a thin view of ProjectLibraryState, with its rename sheet and its
// delete and removal confirmations. It lists the library once it is shown.
class ProjectLibrary final : public QWidget {
    Q_OBJECT

public:
    ProjectLibrary(DocumentModel& editor, ProjectStore& store, Executor& executor,
                   Announcer& announcer, std::function<void()> close, QWidget* parent = nullptr);

    ProjectLibraryState& state() { return state_; }
    QLineEdit* searchField() const { return search_; }
    SegmentedPicker* viewPicker() const { return picker_; }
    QListWidget* list() const { return list_; }
    EmptyStateView* emptyState() const { return empty_; }
    AnnouncingLabel* errorLine() const { return error_; }
    QPushButton* renameButton() const { return rename_; }
    QPushButton* archiveButton() const { return archive_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* openButton() const { return open_; }
    QGroupBox* unavailableGroup() const { return unavailableGroup_; }
    // The "Remove…" buttons of the unreadable files, in listing order (none for a file that may
    // not be removed).
    const std::vector<QPushButton*>& removeButtons() const { return removeButtons_; }

    // The presentations: each is window-modal and acts when confirmed.
    QWidget* askRename(const SavedProject& project);
    QWidget* confirmDelete(const SavedProject& project);
    QWidget* confirmRemoval(const UnavailableProject& file);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeSearchRow();
    QWidget* makeActionRow();
    void refresh();
    void fillList();
    void fillUnavailable();
    void fitHeight();

    ProjectLibraryState state_;
    QLineEdit* search_ = nullptr;
    SegmentedPicker* picker_ = nullptr;
    QWidget* loading_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    EmptyStateView* empty_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* rename_ = nullptr;
    QPushButton* archive_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* open_ = nullptr;
    QGroupBox* unavailableGroup_ = nullptr;
    QVBoxLayout* unavailableRows_ = nullptr;
    std::vector<QPushButton*> removeButtons_;
    std::vector<UnavailableProject> unavailableShown_;
    bool started_ = false;
};

} // namespace pelorin
