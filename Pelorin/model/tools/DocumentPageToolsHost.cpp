#include "Pelorin/model/tools/DocumentPageToolsHost.h"

#include "Pelorin/model/document/DocumentModel.h"

#include <utility>

namespace pelorin {

const std::optional<LocalProject>& DocumentPageToolsHost::project() const {
    return model_.project();
}

bool DocumentPageToolsHost::canEdit() const {
    return model_.canEdit();
}

void DocumentPageToolsHost::createPageCopy(const PagePlan& plan) {
    model_.createPageCopy(plan);
}

void DocumentPageToolsHost::watch(QObject& receiver, std::function<void()> changed) {
    // `canEdit` follows the project (its repair barriers), the busy state and agent control.
    QObject::connect(&model_, &DocumentModel::busyChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::agentControlEnabledChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::projectChanged, &receiver, std::move(changed));
}

} // namespace pelorin
