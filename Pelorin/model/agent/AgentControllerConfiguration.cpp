// The export of the client configuration that carries the connection token to an MCP client.

#include "Pelorin/model/agent/AgentController.h"

#include "Pelorin/model/agent/AgentClientConfiguration.h"
#include "core/agent/AgentFailure.h"
#include "core/storage/PrivateExport.h"

#include <QUrl>

namespace pelorin {

void AgentController::exportConfiguration(bool codex) {
    namespace Configuration = AgentClientConfiguration;
    std::string text;
    // Settings that no agent could use are not handed out.
    if (listenerFailure_) {
        setMessage(*listenerFailure_);
        return;
    }
    try {
        const std::string token = connectionToken();
        const std::filesystem::path helper = Configuration::helperPath(services_.executableFolder);
        if (!Configuration::isExecutableFile(helper))
            throw AgentFailure("missing_bridge", Configuration::missingHelperMessage);
        text = Configuration::text(codex, helper.string(), token);
    } catch (const std::exception& failure) {
        setMessage(failure.what());
        return;
    }
    QPointer<AgentController> self(this);
    services_.panels.chooseConfigurationFile(
        QString::fromStdString(Configuration::proposedName(codex)),
        QString::fromUtf8(Configuration::panelMessage),
        [self, text](std::optional<std::filesystem::path> chosen) {
            if (!self || !chosen)
                return;
            const std::string url = QUrl::fromLocalFile(QString::fromStdString(chosen->string()))
                                        .toEncoded()
                                        .toStdString();
            // A new private file, never over an existing one, written off the GUI thread.
            await(
                detached(self->services_.worker,
                         [url, text] { PrivateExport::write(byteView(text), url); }),
                self.data(), [self] { self->setMessage(Configuration::savedMessage); },
                [self](std::exception_ptr failure) {
                    try {
                        std::rethrow_exception(std::move(failure));
                    } catch (const std::exception& error) {
                        self->setMessage(error.what());
                    }
                });
        });
}

} // namespace pelorin
