/*
 * Puts together the main window's content, menu commands and toolbar, and links the window to
 * requests for opening files and for quitting. The content comes before the commands, because the
 * command runner takes its canvas state. The rest waits for the first show, when launch subscribes
 * to the open requests.
 */
#include "Pelorin/ui/MainWindow.h"

#include "Pelorin/model/AgentController.h"
#include "Pelorin/model/DocumentModel.h"
#include "Pelorin/ui/CommandRunner.h"
#include "Pelorin/ui/ContentView.h"
#include "Pelorin/ui/DocumentCommands.h"
#include "Pelorin/ui/OpenRequests.h"
#include "Pelorin/ui/WorkspaceToolbar.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>

namespace pelorin {

MainWindow::MainWindow(DocumentModel& editor, AgentController& agents, OpenRequests& requests,
                       QWidget* parent)
    : QMainWindow(parent), editor_(editor), agents_(agents), requests_(requests) {
    setObjectName(QStringLiteral("workspace"));
    setWindowTitle(QStringLiteral("Pelorin"));
    ContentView* content = makeContent(editor, agents);
    content->setMinimumSize(minimumContentSize);
    setCentralWidget(content);
    addCommands(*content);
    resize(defaultSize);
}

ContentView* MainWindow::makeContent(DocumentModel& editor, AgentController& agents) {
    return new ContentView(editor, agents);
}

void MainWindow::addCommands(ContentView& content) {
    auto* runner = new CommandRunner(*this, editor_, agents_, content.canvasState(), this);
    connect(runner, &CommandRunner::quitRequested, this, &MainWindow::quitRequested);
    connect(runner, &CommandRunner::settingsRequested, this, &MainWindow::settingsRequested);
    commands_ = new DocumentCommands(*menuBar(), editor_, agents_, *runner, this);
    addToolBar(new WorkspaceToolbar(*commands_, this));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; closing it only asks to quit, through the same
    // signal as the runner's quit command.
    event->ignore();
    emit quitRequested();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    launch();
}

void MainWindow::launch() {
    agents_.setEditor(&editor_);
    // Every show leads here, but exchange returns false only the first time, so the callbacks and
    // connections below are set up once.
    if (std::exchange(launched_, true))
        return;
    // The QPointer turns null if the document model is destroyed before this callback runs; a
    // finished future is then returned, as there is nothing to save.
    requests_.setBeforeQuit([editor = QPointer<DocumentModel>(&editor_)] {
        return editor ? editor->saveBeforeQuit() : QtFuture::makeReadyFuture();
    });
    requests_.subscribe(this, [this](const std::optional<QUrl>& url) {
        if (!url)
            return;
        // Assigning replaces a file that is still waiting, so the latest request wins.
        editor_.pendingOpen = *url;
        editor_.openPending();
    });
    // A file asked for while the model was busy opens as soon as it is free.
    connect(&editor_, &DocumentModel::busyChanged, this, [this] { editor_.openPending(); });
}

} // namespace pelorin
