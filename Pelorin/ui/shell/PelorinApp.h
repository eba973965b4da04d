#pragma once

#include "Pelorin/ui/shell/AppDelegate.h"
#include "Pelorin/ui/shell/MainWindow.h"
#include "Pelorin/ui/shell/QuitSignals.h"
#include "Pelorin/ui/widgets/pickers/WheelGuard.h"

#include <QPointer>

namespace pelorin {

class AgentController;
class DocumentModel;
class OpenRequests;
class Preferences;

// The running application around its two long-lived models: the main window, the Settings
// window, and the delegate that takes the desktop's open and quit requests. Every way of quitting
// (Ctrl+Q, closing the main window, SIGTERM, SIGINT) goes through the delegate's one quit path.
class PelorinApp final : public QObject {
    Q_OBJECT

public:
    PelorinApp(DocumentModel& editor, AgentController& agents, Preferences& preferences,
               OpenRequests& requests, AppDelegate::Quit quit, QObject* parent = nullptr);
    ~PelorinApp() override;

    MainWindow& window() { return window_; }
    AppDelegate& delegate() { return delegate_; }

    // Shows the main window, and hands it the files of the launch when there are any.
    void start(const QList<QUrl>& launchRequest);
    // A later launch's files: the window comes forward, with the keys in the sheet it shows if
    // any, and the last file opens (or waits, as the notice says).
    void reopen(const QList<QUrl>& request);
    // Brings up the Settings window, made the first time it is asked for.
    void showSettings();
    QWidget* settingsWindow() const { return settings_; }

private:
    static QWidget* makeSettingsWindow(Preferences& preferences);

    Preferences& preferences_;
    AppDelegate delegate_;
    QuitSignals quitSignals_;
    WheelGuard wheelGuard_;
    MainWindow window_;
    QPointer<QWidget> settings_;
};

} // namespace pelorin
