#include "Pelorin/ui/shell/MainWindow.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/DesktopHooks.h"
#include "Pelorin/ui/shell/OpenRequests.h"
#include "Pelorin/ui/shell/commands/CommandRunner.h"
#include "Pelorin/ui/shell/commands/DocumentCommands.h"
#include "Pelorin/ui/shell/commands/WorkspaceToolbar.h"

#include <QCloseEvent>
#include <QMenuBar>

#include <utility>

namespace pelorin {

MainWindow::MainWindow(DocumentModel& editor, AgentController& agents, OpenRequests& requests,
                       QWidget* parent)
    : QMainWindow(parent), editor_(editor), agents_(agents), requests_(requests) {
    setObjectName(QStringLiteral("workspace"));
    setWindowTitle(QStringLiteral("Pelorin"));
    ContentView* content = makeContent(editor, agents);
    content->setMinimumSize(minimumContentSize);
    // The toolbar joins the Tab order before the content, as it comes first on screen.
    addCommands(*content);
    setCentralWidget(content);
    resize(defaultSize);
}

ContentView& MainWindow::content() const {
    return *static_cast<ContentView*>(centralWidget());
}

ContentView* MainWindow::makeContent(DocumentModel& editor, AgentController& agents) {
    return new ContentView(editor, agents);
}

void MainWindow::addCommands(ContentView& content) {
    auto* runner = new CommandRunner(*this, editor_, agents_, content, this);
    connect(runner, &CommandRunner::quitRequested, this, &MainWindow::quitRequested);
    connect(runner, &CommandRunner::settingsRequested, this, &MainWindow::settingsRequested);
    commands_ = new DocumentCommands(*menuBar(), editor_, agents_, content, *runner, this);
    addToolBar(new WorkspaceToolbar(*commands_, this));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit quitRequested();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    launch();
}

void MainWindow::launch() {
    agents_.setEditor(&editor_);
    if (installAgentListener_)
        std::exchange(installAgentListener_, nullptr)();
    if (hooks_)
        return;
    auto* content = static_cast<ContentView*>(centralWidget());
    hooks_ =
        new DesktopHooks(*this, editor_, requests_, content->announcer(), content->typedEdits());
    hooks_->hooks().start();
}

} // namespace pelorin
