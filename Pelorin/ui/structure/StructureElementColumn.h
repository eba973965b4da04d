#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QListView;
class QPushButton;

namespace pelorin {

class StructureElementListModel;
class StructureWorkspaceModel;

// The left column of the structure workspace: the elements of the plan in list order under the
// heading "Reading order", with single selection bound to the workspace's selection and rows
// that are dragged to reorder; then the buttons that move, combine, separate, add, remove and
// regroup elements and open the workspace's tools. The list scrolls a newly selected row into
// view on the next turn of the event loop. Buttons are enabled as the workspace says.
class StructureElementColumn final : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 220;
    static constexpr int idealWidth = 260;
    static constexpr int maximumWidth = 340;

    explicit StructureElementColumn(StructureWorkspaceModel& workspace, QWidget* parent = nullptr);

    QListView* list() const { return list_; }
    StructureElementListModel& rows() const { return *rows_; }
    // The button with this text; none when there is no such button.
    QPushButton* button(const QString& text) const;

private:
    QPushButton* addButton(const QString& text, const char* identifier,
                           const std::function<void()>& action);
    void refresh();
    void followSelection();
    void scrollToSelection();
    void listSelectionChanged();

    StructureWorkspaceModel& workspace_;
    StructureElementListModel* rows_ = nullptr;
    QListView* list_ = nullptr;
    QPushButton* earlier_ = nullptr;
    QPushButton* later_ = nullptr;
    QPushButton* combine_ = nullptr;
    QPushButton* separate_ = nullptr;
    QPushButton* addContainer_ = nullptr;
    QPushButton* group_ = nullptr;
    QPushButton* tableGrid_ = nullptr;
    QPushButton* suggestions_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* images_ = nullptr;
    QPushButton* propose_ = nullptr;
    QPushButton* region_ = nullptr;
    QPushButton* splitRuns_ = nullptr;
    // The list is being brought in line with the workspace's selection.
    bool following_ = false;
};

} // namespace pelorin
