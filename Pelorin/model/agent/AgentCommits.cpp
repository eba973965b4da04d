/*
 * Chains two asynchronous steps, the work and then the commit, behind one future that is handed
 * out at once. Both steps share a failure handler, and the commit starts only from the success
 * handler of the work.
 */
#include "Pelorin/model/agent/AgentCommits.h"

#include "Pelorin/model/shell/Executor.h"
#include "core/agent/AgentFailure.h"

#include <QPromise>

#include <memory>

namespace pelorin::AgentCommits {

QFuture<json::Value> after(QFuture<json::Value> work, QObject* context,
                           QPointer<DocumentModel> model, LocalProject project, std::string client,
                           std::string action) {
    // Shared because QPromise cannot be copied, while several callbacks need it after this
    // function has returned.
    auto outcome = std::make_shared<QPromise<json::Value>>();
    outcome->start();
    const auto failed = [outcome](std::exception_ptr failure) {
        outcome->setException(std::move(failure));
        outcome->finish();
    };
    await(
        std::move(work), context,
        [outcome, failed, context, model, project = std::move(project), client = std::move(client),
         action = std::move(action)](const json::Value& result) {
            // Tested when the work is done, not at the call, since the model may be destroyed in
            // between.
            if (!model)
                throw AgentFailure("app_starting", "Wait for the workspace to finish opening.");
            await(
                model->commitAgent(project, client, action), context,
                [outcome, result] {
                    // The result was copied into this callback so that it lasts until the commit
                    // is through.
                    outcome->addResult(result);
                    outcome->finish();
                },
                failed);
        },
        failed);
    return outcome->future();
}

} // namespace pelorin::AgentCommits
