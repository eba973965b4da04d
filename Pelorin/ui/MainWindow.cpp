#include "Pelorin/ui/MainWindow.h"

#include "Pelorin/model/AgentController.h"
#include "Pelorin/model/DocumentModel.h"

namespace pelorin {

MainWindow::MainWindow(DocumentModel& editor, AgentController& agents, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("workspace"));
    setWindowTitle(QStringLiteral("Pelorin"));
    QWidget* content = makeContent(editor, agents);
    content->setMinimumSize(minimumContentSize);
    setCentralWidget(content);
    resize(defaultSize);
}

QWidget* MainWindow::makeContent(DocumentModel&, AgentController&) {
    return new QWidget;
}

} // namespace pelorin
