// A headless Pelorin for the end-to-end test of the agent bridge: the document model over the
// installed engine and validator, the agent controller and its socket server, and no window. It
// opens the PDF it is given, switches agent control on, exports the Claude configuration where it
// is told, writes "ready" on its standard output and serves agents until its input closes.
//
//     agent-e2e-host <document.pdf> <configuration file> <work folder>
//
// Installed as <root>/bin/pelorin of a tree that holds the helper, so the helper accepts it.

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/agent/AgentFolderProbe.h"
#include "Pelorin/model/agent/AgentServer.h"
#include "Pelorin/model/shell/MainTurnExecutor.h"
#include "Pelorin/model/shell/ThreadPoolExecutor.h"
#include "core/pdf/PageLayerServices.h"
#include "core/storage/ProjectStore.h"
#include "core/storage/SymmetricKey.h"
#include "tests/model_document/ApplicationModel.h"
#include "tests/storage/MemorySecretBackend.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QUrl>

#include <unistd.h>

#include <iostream>

namespace {

using namespace pelorin;

// The save panel of the configuration export, confirmed at once with the given destination.
class ConfirmingPanels final : public AgentPanels {
public:
    explicit ConfirmingPanels(std::filesystem::path destination)
        : destination_(std::move(destination)) {}
    void chooseFolder(const QString&, Chosen chosen) override {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [chosen] { chosen(std::nullopt); }, Qt::QueuedConnection);
    }
    void chooseConfigurationFile(const QString&, const QString&, Chosen chosen) override {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [chosen, destination = destination_] { chosen(destination); }, Qt::QueuedConnection);
    }

private:
    std::filesystem::path destination_;
};

int fail(const std::string& sentence) {
    std::cerr << "agent-e2e-host: " << sentence << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return fail("usage: agent-e2e-host <document.pdf> <configuration file> <work folder>");
    const std::filesystem::path work = argv[3];
    const std::filesystem::path executableFolder =
        QCoreApplication::applicationDirPath().toStdString();

    LocalEngine engine(executableFolder / "../lib/pelorin/resources", work / "jobs",
                       PageLayerServices::engineServices());
    ProjectStore store(work / "projects", [key = SymmetricKey::random()] { return key; });
    test::MemoryPreferencesBackend settings;
    test::ApplicationModel running{engine, store, settings};
    DocumentModel& model = running.model;

    ConfirmingPanels panels(argv[2]);
    MainTurnExecutor turns(&model);
    ThreadPoolExecutor worker;
    AgentController agents(AgentServices{std::make_shared<test::MemorySecretBackend>(),
                                         AgentFolderProbe::real(), panels, SystemClock::shared(),
                                         turns, worker, executableFolder});
    AgentServer server([&agents](std::string_view body, AgentServer::Reply reply) {
        agents.receive(body, std::move(reply));
    });
    if (server.listenForThisInstallation() != AgentServer::Outcome::serving)
        return fail("the agent socket could not be served: " + server.failure());

    model.startOpen(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    if (!test::waitFor([&] { return model.project() && !model.busy(); }, 120'000))
        return fail("the document did not open: " + model.error().value_or("no error"));
    agents.setEditor(&model);
    agents.setEnabled(true);
    if (!agents.enabled())
        return fail("agent control stayed off: " + agents.message().value_or(""));
    agents.setMessage(std::nullopt);
    agents.exportConfiguration(false);
    if (!test::waitFor([&] { return agents.message().has_value(); }, 10'000) ||
        !std::filesystem::exists(argv[2]))
        return fail("the configuration was not exported: " + agents.message().value_or(""));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    std::cout << "ready" << std::endl;
    return QCoreApplication::exec();
}
