#pragma once

#include "Pelorin/model/panels/SidebarPresentation.h"
#include "core/project/LocalProject.h"

#include <QWidget>

#include <optional>
#include <set>
#include <string>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace pelorin {

class DocumentModel;
class StructureRowFilter;
class StructureRowModel;

// The left column of the main window while a document is open. A section switch chooses between
// Structure (the tag tree of the draft as an indented list with a search, the edited markers and
// the structure workspace button) and Checks (the summary of the last validation, the engine's
// document checks, the advisory checks and the independent validator's failed rules, each
// collapsible). It keeps no document data: it shows the project the window hands it and the
// model's state through `SidebarPresentation`, and every action is a change of the model.
//
// The list's selection and the model's selected element follow each other: choosing a row
// selects its element; an element selected elsewhere is selected in the list (clearing a search
// that would hide it) and scrolled into view one turn later.
class DocumentSidebar final : public QWidget {
    Q_OBJECT

public:
    // The width the column takes when the window opens.
    static constexpr int idealWidth = 245;

    DocumentSidebar(DocumentModel& editor, std::optional<LocalProject> project,
                    QWidget* parent = nullptr);
    ~DocumentSidebar() override;

    // The open project, handed in by the window on every change of it.
    void setProject(std::optional<LocalProject> project);
    // The tag search as typed.
    QString search() const;
    // Gives keyboard focus to the first control, the section switch at its chosen section.
    void focusFirstControl();

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeSwitch();
    QWidget* makeStructure();
    QWidget* makeChecks();
    QWidget* makeEmptyState();
    void refresh();
    void refreshSection();
    void refreshStructure();
    void refreshChecks(bool force);
    void refreshEnabled();
    void fillChecks(QVBoxLayout& into);
    void addSectionTitle(QVBoxLayout& into, const QString& title);
    // "Open related tools" for the finding `id`, which opens `tool`.
    QPushButton* toolsButton(const std::string& id, FixTool tool, QWidget* parent);
    void searchEdited(const QString& text);
    void selectedNodeChanged();
    void showSelectionInList();
    void listSelectionChanged();
    void showCheckedPage(std::int64_t page);

    DocumentModel& editor_;
    std::optional<LocalProject> project_;
    std::optional<SidebarPresentation> shown_;
    // Set while the list follows the model, so that the list's own signal is not sent back.
    bool following_ = false;
    // The groups expanded in the Checks section, by section and id; view state only.
    std::set<std::string> expanded_;

    QButtonGroup* sections_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLineEdit* search_ = nullptr;
    QAction* clear_ = nullptr;
    QStackedWidget* tags_ = nullptr;
    QLabel* emptyDescription_ = nullptr;
    QLabel* header_ = nullptr;
    QListView* list_ = nullptr;
    StructureRowModel* rows_ = nullptr;
    StructureRowFilter* filter_ = nullptr;
    QPushButton* structureButton_ = nullptr;
    QWidget* checks_ = nullptr;
    std::vector<QPushButton*> toolsButtons_;
};

} // namespace pelorin
