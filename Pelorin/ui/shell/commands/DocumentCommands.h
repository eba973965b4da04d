#pragma once

#include "Pelorin/ui/shell/commands/CommandState.h"

#include <QObject>

#include <array>
#include <initializer_list>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace pelorin {

class AgentController;
class CommandRunner;
class ContentView;
class DocumentModel;

// The application's commands: one action for every item of the menu bar, the workspace toolbar
// and its More menu, and the File, View, Document and Help menus built from them. Every change
// of the document model or of agent control takes a new snapshot, and each action shows what
// `CommandState` gives for it; triggering one runs its item.
class DocumentCommands final : public QObject {
    Q_OBJECT

public:
    DocumentCommands(QMenuBar& bar, DocumentModel& editor, AgentController& agents,
                     const ContentView& content, CommandRunner& runner, QObject* parent = nullptr);

    QAction* action(CommandItem item) const { return actions_[std::size_t(item)]; }
    const CommandState& state(CommandItem item) const { return states_[std::size_t(item)]; }

signals:
    // Every action shows the current snapshot.
    void refreshed();

private:
    void refresh();
    CommandSnapshot snapshot() const;
    // A menu of `items` in order, a divider where an item is absent.
    void addMenu(QMenuBar& bar, const QString& title,
                 std::initializer_list<std::optional<CommandItem>> items);

    DocumentModel& editor_;
    AgentController& agents_;
    const ContentView& content_;
    // The main window, which the menu bar belongs to.
    const QWidget* window_;
    std::array<QAction*, commandItemCount> actions_{};
    std::array<CommandState, commandItemCount> states_{};
};

} // namespace pelorin
