#pragma once

#include "Pelorin/model/document/DocumentModel.h"
#include "core/json/Json.h"

#include <QFuture>
#include <QObject>
#include <QPointer>

#include <string>

namespace pelorin {

// How an agent job ends its work: the project it prepared is stored as the agent's action
// (DocumentModel::commitAgent), and only then does the job report its result.
namespace AgentCommits {

// Waits for `work`, then commits `project` with the client's name and `action`, and gives the
// work's result. Fails with the work's failure (nothing is committed), with the commit's failure,
// or with AgentFailure "app_starting" when the document model is gone. The continuations run on
// the thread of `context`.
QFuture<json::Value> after(QFuture<json::Value> work, QObject* context,
                           QPointer<DocumentModel> model, LocalProject project, std::string client,
                           std::string action);

} // namespace AgentCommits
} // namespace pelorin
