#include "Pelorin/ui/shell/PelorinApp.h"

#include "Pelorin/ui/settings/SettingsWindow.h"
#include "Pelorin/ui/widgets/sheets/SheetFit.h"
#include "Pelorin/ui/widgets/sheets/SheetFocus.h"

#include <QApplication>
#include <QScreen>

namespace pelorin {

PelorinApp::PelorinApp(DocumentModel& editor, AgentController& agents, Preferences& preferences,
                       OpenRequests& requests, AppDelegate::Quit quit, QObject* parent)
    : QObject(parent), preferences_(preferences), delegate_(requests, std::move(quit)),
      window_(editor, agents, requests) {
    connect(&window_, &MainWindow::quitRequested, &delegate_, &AppDelegate::requestQuit);
    connect(&quitSignals_, &QuitSignals::received, &delegate_, &AppDelegate::requestQuit);
    connect(&window_, &MainWindow::settingsRequested, this, &PelorinApp::showSettings);
    // Closing a sheet, an alert or a file dialog gives focus back to the control under it.
    SheetFocus::watchApplication();
}

PelorinApp::~PelorinApp() {
    delete settings_;
}

void PelorinApp::start(const QList<QUrl>& launchRequest) {
    if (!launchRequest.isEmpty())
        delegate_.open(launchRequest);
    window_.show();
}

void PelorinApp::reopen(const QList<QUrl>& request) {
    if (window_.isMinimized())
        window_.showNormal();
    window_.raise();
    window_.activateWindow();
    // A sheet over the window keeps the keys: activating the window alone would leave them with
    // a window the sheet blocks.
    if (QWidget* sheet = QApplication::activeModalWidget(); sheet && sheet->isVisible()) {
        sheet->raise();
        sheet->activateWindow();
    }
    if (!request.isEmpty())
        delegate_.open(request);
}

void PelorinApp::showSettings() {
    if (!settings_) {
        settings_ = makeSettingsWindow(preferences_);
        // A window of the main window's: the desktop keeps it with the main window rather than
        // placing it as a stray window of its own.
        settings_->setParent(&window_, Qt::Dialog);
    }
    if (!settings_->isVisible()) {
        // It opens over the main window and wholly on its screen, whatever the window manager
        // would choose.
        const QScreen* screen = window_.screen();
        settings_->move(
            SheetFit::centred(window_.frameGeometry(), settings_->size(),
                              screen ? screen->availableGeometry() : window_.frameGeometry()));
    }
    settings_->show();
    settings_->raise();
    settings_->activateWindow();
}

QWidget* PelorinApp::makeSettingsWindow(Preferences& preferences) {
    return new SettingsWindow(preferences);
}

} // namespace pelorin
