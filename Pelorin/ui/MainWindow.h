#pragma once

#include <QMainWindow>
#include <QSize>

namespace pelorin {

class AgentController;
class DocumentModel;

// The one main window, "workspace": the open document's workspace around the document model.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(DocumentModel& editor, AgentController& agents, QWidget* parent = nullptr);

    static constexpr QSize defaultSize{1280, 820};
    // The least room the content needs: sidebar, canvas and inspector side by side.
    static constexpr QSize minimumContentSize{920, 620};

private:
    // The window's content, made in this one place.
    static QWidget* makeContent(DocumentModel& editor, AgentController& agents);
};

} // namespace pelorin
