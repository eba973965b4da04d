#include "Pelorin/ui/shell/commands/DocumentCommands.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/commands/CommandRunner.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QShortcut>
#include <QWindow>

namespace pelorin {

namespace {

QIcon iconOf(const CommandState& state) {
    if (state.icon.isEmpty())
        return {};
    return symbol(state.icon, state.fallbackIcon);
}

// An action's text marks its mnemonic with "&"; a title's own ampersand is doubled.
QString actionText(const QString& title) {
    return QString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

DocumentCommands::DocumentCommands(QMenuBar& bar, DocumentModel& editor, AgentController& agents,
                                   const ContentView& content, CommandRunner& runner,
                                   QObject* parent)
    : QObject(parent), editor_(editor), agents_(agents), content_(content), window_(bar.window()) {
    const CommandSnapshot current = snapshot();
    for (CommandItem item : CommandState::allItems()) {
        const CommandState state = CommandState::of(item, current);
        auto* action = new QAction(this);
        action->setObjectName(state.identifier);
        action->setShortcuts(state.shortcuts);
        action->setIcon(iconOf(state));
        connect(action, &QAction::triggered, &runner, [&runner, item] { runner.run(item); });
        actions_[std::size_t(item)] = action;
    }
    // Settings and Quit answer from every window of the application, as before the menus.
    for (CommandItem item : {CommandItem::settings, CommandItem::quit})
        action(item)->setShortcutContext(Qt::ApplicationShortcut);

    using enum CommandItem;
    addMenu(bar, tr("&File"),
            {openPDF,         recoverProject, savedProjects, projectBackup,  batchChecks,
             folderInventory, std::nullopt,   saveProject,   closeWindow,    std::nullopt,
             exportRepaired,  saveOriginal,   exportReport,  exportEvidence, statementDraft,
             std::nullopt,    settings,       agentControls, std::nullopt,   quit});
    addMenu(bar, tr("&View"),
            {toggleSidebar, toggleInspector, std::nullopt, zoomIn, zoomOut, fitPage});
    addMenu(bar, tr("&Document"),
            {compareOutput,      checkpoints,      navigation, structure,    semantics,
             contrast,           documentTools,    pageTools,  review,       std::nullopt,
             toggleReadingOrder, structurePreview, advisories, nextIssue,    previousIssue,
             std::nullopt,       undoRepair,       redoRepair, std::nullopt, validate,
             showOriginal,       showChecked});
    addMenu(bar, tr("&Help"), {walkthrough, diagnostics, std::nullopt, help});
    // F10 opens the first menu, as in the applications of the common desktops.
    auto* menus = new QShortcut(QKeySequence(Qt::Key_F10), bar.window());
    menus->setObjectName(QStringLiteral("view.menu-bar"));
    connect(menus, &QShortcut::activated, &bar,
            [&bar] { bar.setActiveAction(bar.actions().constFirst()); });

    for (auto changed :
         {&DocumentModel::projectChanged, &DocumentModel::busyChanged,
          &DocumentModel::agentControlEnabledChanged, &DocumentModel::showInspectorChanged,
          &DocumentModel::showReadingOrderChanged, &DocumentModel::canStepFixQueueChanged})
        connect(&editor_, changed, this, &DocumentCommands::refresh);
    connect(&agents_, &AgentController::enabledChanged, this, &DocumentCommands::refresh);
    connect(&content_, &ContentView::columnsChanged, this, &DocumentCommands::refresh);
    connect(qApp, &QApplication::focusWindowChanged, this, &DocumentCommands::refresh);
    refresh();
}

void DocumentCommands::addMenu(QMenuBar& bar, const QString& title,
                               std::initializer_list<std::optional<CommandItem>> items) {
    QMenu* menu = bar.addMenu(title);
    for (const std::optional<CommandItem>& item : items) {
        if (item)
            menu->addAction(action(*item));
        else
            menu->addSeparator();
    }
}

CommandSnapshot DocumentCommands::snapshot() const {
    const QWidget* front = QApplication::activeWindow();
    return CommandSnapshot::of(&editor_, agents_, content_.columns() == Columns::all,
                               front && front != window_);
}

void DocumentCommands::refresh() {
    const CommandSnapshot current = snapshot();
    for (CommandItem item : CommandState::allItems()) {
        CommandState& state = states_[std::size_t(item)];
        state = CommandState::of(item, current);
        QAction* shown = action(item);
        shown->setText(actionText(state.title));
        shown->setToolTip(state.help.isEmpty() ? state.title : state.help);
        shown->setVisible(state.present);
        shown->setEnabled(state.enabled);
    }
    emit refreshed();
}

} // namespace pelorin
