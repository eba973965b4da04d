/*
 * Declares a fixed-size sheet that owns its ProjectHistoryState and hands out its main widgets
 * through accessors. The state holds the data, and the private refresh copies it into the widgets.
 */
#pragma once

#include "Pelorin/model/projects/ProjectHistoryState.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pelorin {

class Announcer;
class AnnouncingLabel;
class DocumentModel;

// The repair checkpoints sheet: a thin view of ProjectHistoryState.
class ProjectHistory final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize size{650, 450};

    ProjectHistory(DocumentModel& editor, Announcer& announcer, std::function<void()> close,
                   QWidget* parent = nullptr);

    // The reference points into the sheet and ends with it.
    ProjectHistoryState& state() { return state_; }
    QLineEdit* nameField() const { return name_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* restoreButton() const { return restore_; }
    QListWidget* list() const { return list_; }
    AnnouncingLabel* errorLine() const { return error_; }
    QLabel* handoffLine() const { return handoff_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // Called by refresh, ahead of the other widgets.
    void fillList();

    ProjectHistoryState state_;
    QLineEdit* name_ = nullptr;
    QPushButton* save_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* restore_ = nullptr;
    QLabel* handoff_ = nullptr;
    // Set by the first show, so that later shows do not move the focus.
    bool focused_ = false;
};

} // namespace pelorin
