#include "Pelorin/model/tools/DocumentFormBuilderHost.h"

#include "Pelorin/model/document/DocumentModel.h"

#include <utility>

namespace pelorin {

const std::optional<LocalProject>& DocumentFormBuilderHost::project() const {
    return model_.project();
}

bool DocumentFormBuilderHost::canEdit() const {
    return model_.canEdit();
}

void DocumentFormBuilderHost::applyNewFields(std::vector<NewFieldEdit> fields) {
    model_.applyNewFields(std::move(fields));
}

void DocumentFormBuilderHost::watch(QObject& receiver, std::function<void()> changed) {
    QObject::connect(&model_, &DocumentModel::busyChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::agentControlEnabledChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::projectChanged, &receiver, std::move(changed));
}

} // namespace pelorin
