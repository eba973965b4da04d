#pragma once

#include "Pelorin/ui/shell/commands/CommandState.h"

#include <QToolBar>

#include <initializer_list>

class QMenu;
class QToolButton;

namespace pelorin {

class DocumentCommands;

// The main window's toolbar: Open PDF; Validate, Accessibility review and Export PDF while a
// project is open; the More menu that leads to every workspace, the agent controls and the
// settings; and the inspector switch. Its buttons are the commands' toolbar actions, so they
// show, enable and explain themselves as the commands' snapshot says.
class WorkspaceToolbar final : public QToolBar {
    Q_OBJECT

public:
    explicit WorkspaceToolbar(DocumentCommands& commands, QWidget* parent = nullptr);

    QMenu* moreMenu() const { return more_; }

private:
    QToolButton* addItem(CommandItem item);
    void addMoreEntries(std::initializer_list<CommandItem> items);
    void refresh();

    DocumentCommands& commands_;
    QMenu* more_ = nullptr;
    // Between the open project's entries of the More menu and the others.
    QAction* moreDivider_ = nullptr;
    QToolButton* inspector_ = nullptr;
};

} // namespace pelorin
