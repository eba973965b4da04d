// The program a user starts, directly or from the file manager with PDFs to open. The first copy
// of this user serves; a later launch hands its files to it and ends.

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/agent/AgentServer.h"
#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/shell/MainTurnExecutor.h"
#include "Pelorin/model/shell/ThreadPoolExecutor.h"
#include "Pelorin/ui/agent/AgentFileDialogs.h"
#include "Pelorin/ui/settings/AppVersion.h"
#include "Pelorin/ui/settings/Appearance.h"
#include "Pelorin/ui/settings/DesktopMotion.h"
#include "Pelorin/ui/shell/AppIcon.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/DesktopServices.h"
#include "Pelorin/ui/shell/InstanceGuard.h"
#include "Pelorin/ui/shell/OpenRequests.h"
#include "Pelorin/ui/shell/PelorinApp.h"
#include "Pelorin/ui/widgets/pickers/PickerAccessible.h"
#include "core/base/LocalError.h"
#include "core/storage/LibsecretBackend.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <iostream>
#include <string_view>

namespace {

constexpr const char* unansweredSentence =
    "Pelorin is already running but did not answer. Quit it, or wait a moment and try again.";

int runWindow(pelorin::InstanceGuard& guard, const QList<QUrl>& request, bool holdsLock) {
    using namespace pelorin;
    std::unique_ptr<DesktopServices> desktop;
    try {
        desktop = std::make_unique<DesktopServices>();
    } catch (const LocalError& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Pelorin"),
                              QString::fromStdString(error.sentence()));
        return 1;
    }
    // The job folders are shared by every copy of this user: only the one that holds the lock may
    // remove what an interrupted run left there, never one that runs beside it.
    if (holdsLock) {
        desktop->engine().clearInterruptedJobs();
        guard.serve();
    }
    // The appearance and motion preferences apply to every window from the start.
    const std::unique_ptr<DesktopMotion> systemMotion = DesktopMotion::installed();
    Appearance appearance(desktop->preferences(), *systemMotion);
    DocumentModel editor(desktop->services());
    editor.advisoryExecutor = &desktop->advisoryExecutor();
    editor.languageModel = &desktop->languageModel();
    AgentFileDialogs agentPanels;
    MainTurnExecutor agentTurns(&editor);
    ThreadPoolExecutor agentWorker;
    AgentController agents(AgentServices{std::make_shared<LibsecretBackend>(),
                                         AgentFolderProbe::real(), agentPanels,
                                         SystemClock::shared(), agentTurns, agentWorker,
                                         QCoreApplication::applicationDirPath().toStdString()});
    // The application's end of the agent bridge socket, serving once the main window is shown;
    // it ends before the controller it hands requests to.
    AgentServer agentServer([&agents](std::string_view body, AgentServer::Reply reply) {
        agents.receive(body, std::move(reply));
    });
    PelorinApp app(editor, agents, desktop->preferences(), OpenRequests::shared(),
                   [] { QCoreApplication::exit(0); });
    // When agents cannot reach this copy, the agent controls say why and keep control off.
    app.window().setAgentListener([&agentServer, &agents] {
        if (agentServer.listenForThisInstallation() != AgentServer::Outcome::serving)
            agents.setListenerFailure(agentServer.failure());
    });
    desktop->panels().setWindow(&app.window());
    app.window().content().setProjectLibrary(desktop->store(), desktop->services().executor);
    agentPanels.setWindow(&app.window());
    QObject::connect(&guard, &InstanceGuard::requested, &app, &PelorinApp::reopen);
    app.start(request);
    const int status = QApplication::exec();
    // An advisory scan still running has nobody left to report to.
    if (editor.advisoryCancellation)
        editor.advisoryCancellation->cancel();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    using namespace pelorin;
    // Answered before the application connects to a display, so it works where there is none.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "Pelorin " << AppVersion::installed() << '\n';
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelorin"));
    QApplication::setDesktopFileName(QStringLiteral("io.pelorin.Pelorin"));
    QApplication::setWindowIcon(AppIcon::installed());
    installPickerAccessibility();
    const QList<QUrl> request =
        AppDelegate::launchRequest(QApplication::arguments().mid(1), QDir::currentPath());

    InstanceGuard guard(InstanceGuard::userFolder());
    switch (guard.claim()) {
    case InstanceGuard::Role::later:
        if (guard.forward(request))
            return 0;
        std::cerr << unansweredSentence << '\n';
        return 1;
    case InstanceGuard::Role::alone:
        std::cerr << InstanceGuard::aloneSentence << '\n';
        return runWindow(guard, request, false);
    case InstanceGuard::Role::first:
        break;
    }
    return runWindow(guard, request, true);
}
