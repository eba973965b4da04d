#include "Pelorin/ui/MainWindow.h"

#include "Pelorin/model/AgentController.h"
#include "Pelorin/model/DocumentModel.h"
#include "Pelorin/ui/ContentView.h"
#include "Pelorin/ui/OpenRequests.h"

#include <QAction>
#include <QCloseEvent>
#include <QPointer>

namespace pelorin {

MainWindow::MainWindow(DocumentModel& editor, AgentController& agents, OpenRequests& requests,
                       QWidget* parent)
    : QMainWindow(parent), editor_(editor), agents_(agents), requests_(requests) {
    setObjectName(QStringLiteral("workspace"));
    setWindowTitle(QStringLiteral("Pelorin"));
    QWidget* content = makeContent(editor, agents);
    content->setMinimumSize(minimumContentSize);
    setCentralWidget(content);
    resize(defaultSize);
    addShortcut("app.quit", QKeySequence(Qt::CTRL | Qt::Key_Q), &MainWindow::quitRequested);
    addShortcut("app.settings", QKeySequence(Qt::CTRL | Qt::Key_Comma),
                &MainWindow::settingsRequested);
}

QWidget* MainWindow::makeContent(DocumentModel& editor, AgentController& agents) {
    return new ContentView(editor, agents);
}

void MainWindow::addShortcut(const char* identifier, const QKeySequence& keys,
                             void (MainWindow::*requested)()) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(identifier));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::ApplicationShortcut);
    connect(action, &QAction::triggered, this, requested);
    addAction(action);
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
    if (std::exchange(launched_, true))
        return;
    requests_.setBeforeQuit([editor = QPointer<DocumentModel>(&editor_)] {
        return editor ? editor->saveBeforeQuit() : QtFuture::makeReadyFuture();
    });
    requests_.subscribe(this, [this](const std::optional<QUrl>& url) {
        if (!url)
            return;
        editor_.pendingOpen = *url;
        editor_.openPending();
    });
    // A file asked for while the model was busy opens as soon as it is free.
    connect(&editor_, &DocumentModel::busyChanged, this, [this] { editor_.openPending(); });
}

} // namespace pelorin
