#pragma once

#include <QMainWindow>
#include <QSize>

#include <functional>

namespace pelorin {

class AgentController;
class ContentView;
class DesktopHooks;
class DocumentCommands;
class DocumentModel;
class OpenRequests;

// The one main window, "workspace": the open document's workspace around the document model.
// Closing it quits the application, through the application's quit path.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(DocumentModel& editor, AgentController& agents, OpenRequests& requests,
               QWidget* parent = nullptr);

    static constexpr QSize defaultSize{1280, 820};
    // The least room the content needs: sidebar, canvas and inspector side by side.
    static constexpr QSize minimumContentSize{920, 620};

    // The menu bar's and the toolbar's commands.
    DocumentCommands& commands() const { return *commands_; }

    // What starts listening for agent requests; the launch task runs it the first time the
    // window is shown, so the listener is installed once per process.
    ContentView& content() const;
    void setAgentListener(std::function<void()> install) {
        installAgentListener_ = std::move(install);
    }

signals:
    // Quit (Ctrl+Q) or closing the window: the window stays until the application quits.
    void quitRequested();
    // Settings… (Ctrl+,)
    void settingsRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The window's content, made in this one place.
    static ContentView* makeContent(DocumentModel& editor, AgentController& agents);
    // The menus and the workspace toolbar over the content's canvas.
    void addCommands(ContentView& content);
    // Runs each time the window is shown: links the agent controller to the document, and the
    // first time also installs the agent listener and starts the window's hooks.
    void launch();

    DocumentModel& editor_;
    AgentController& agents_;
    OpenRequests& requests_;
    DocumentCommands* commands_ = nullptr;
    DesktopHooks* hooks_ = nullptr;
    std::function<void()> installAgentListener_;
};

} // namespace pelorin
