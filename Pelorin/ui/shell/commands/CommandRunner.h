#pragma once

#include "Pelorin/ui/shell/commands/CommandState.h"

#include <QObject>

class QWidget;

namespace pelorin {

class AgentController;
class DocumentModel;
class ContentView;

// What each menu, toolbar and More-menu item does: it calls one document model operation, sets
// one of the flags that present a sheet, commands the canvas's page view, closes the active
// window or shows the Help alert. Items that do the same thing share their action.
class CommandRunner final : public QObject {
    Q_OBJECT

public:
    // `window` carries the Help alert; `content` holds the sidebar and the canvas.
    CommandRunner(QWidget& window, DocumentModel& editor, AgentController& agents,
                  ContentView& content, QObject* parent = nullptr);

    void run(CommandItem item);

signals:
    void settingsRequested();
    void quitRequested();

private:
    // Goes one draft back or forward through a copy of the project, published and saved by the
    // model; nothing while editing is closed.
    void stepHistory(bool back);
    // One zoom step (or fitting the page) on the canvas's page view; nothing without a view.
    void zoom(CommandItem item);

    QWidget& window_;
    DocumentModel& editor_;
    AgentController& agents_;
    ContentView& content_;
};

} // namespace pelorin
