#include "Pelorin/model/tools/DocumentSemanticHost.h"

#include "Pelorin/model/document/DocumentModel.h"

#include <utility>

namespace pelorin {

const std::optional<LocalProject>& DocumentSemanticHost::project() const {
    return model_.project();
}

bool DocumentSemanticHost::canEdit() const {
    return model_.canEdit();
}

void DocumentSemanticHost::applySemantics(std::optional<std::vector<RoleMappingEdit>> roles,
                                          std::optional<std::vector<UnicodeMapEdit>> fonts,
                                          std::optional<std::vector<std::string>> embed) {
    model_.applySemantics(std::move(roles), std::move(fonts), std::move(embed));
}

void DocumentSemanticHost::watch(QObject& receiver, std::function<void()> changed) {
    QObject::connect(&model_, &DocumentModel::busyChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::agentControlEnabledChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::projectChanged, &receiver, std::move(changed));
}

} // namespace pelorin
