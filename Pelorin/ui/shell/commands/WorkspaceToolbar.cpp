#include "Pelorin/ui/shell/commands/WorkspaceToolbar.h"

#include "Pelorin/ui/shell/commands/DocumentCommands.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace pelorin {

WorkspaceToolbar::WorkspaceToolbar(DocumentCommands& commands, QWidget* parent)
    : QToolBar(tr("Workspace"), parent), commands_(commands) {
    setObjectName(QStringLiteral("workspace.toolbar"));
    setMovable(false);
    setFloatable(false);

    using enum CommandItem;
    addItem(toolbarOpen);
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spacer);
    addItem(toolbarValidate)->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addItem(toolbarReview);
    addItem(toolbarExport);

    more_ = new QMenu(this);
    more_->setObjectName(QStringLiteral("workspace.more.menu"));
    addMoreEntries({moreStructure, moreSemantics, moreCheckpoints, moreCompare, moreNavigation,
                    morePreview, moreAdvisories, moreNextIssue, moreTools, moreUndo, moreRedo});
    moreDivider_ = more_->addSeparator();
    addMoreEntries(
        {moreProjects, moreBackup, moreBatch, moreInventory, moreAgentControls, moreSettings});
    commands_.action(toolbarMore)->setMenu(more_);
    addItem(toolbarMore)->setPopupMode(QToolButton::InstantPopup);
    inspector_ = addItem(toolbarInspector);

    connect(&commands_, &DocumentCommands::refreshed, this, &WorkspaceToolbar::refresh);
    refresh();
}

QToolButton* WorkspaceToolbar::addItem(CommandItem item) {
    QAction* action = commands_.action(item);
    addAction(action);
    auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
    button->setObjectName(action->objectName());
    // A toolbar keeps its buttons out of the Tab order; these are the window's main commands,
    // which a keyboard reaches like every other control.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void WorkspaceToolbar::addMoreEntries(std::initializer_list<CommandItem> items) {
    for (CommandItem item : items)
        more_->addAction(commands_.action(item));
}

void WorkspaceToolbar::refresh() {
    moreDivider_->setVisible(commands_.state(CommandItem::moreStructure).present);
    inspector_->setAccessibleDescription(commands_.state(CommandItem::toolbarInspector).value);
}

} // namespace pelorin
