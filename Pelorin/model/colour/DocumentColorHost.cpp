/*
 * Forwards the colour workspace's reads, edits and dismissals to the document model and keeps no
 * state of its own.
 */
#include "Pelorin/model/colour/DocumentColorHost.h"

#include "Pelorin/model/document/DocumentModel.h"

#include <utility>

namespace pelorin {

const std::optional<LocalProject>& DocumentColorHost::project() const {
    return model_.project();
}

bool DocumentColorHost::canEdit() const {
    return model_.canEdit();
}

void DocumentColorHost::applyColors(std::vector<ColorEdit> edits) {
    model_.applyColors(std::move(edits));
}

void DocumentColorHost::setGraphicDismissed(const std::string& id, bool dismissed) {
    model_.setGraphicDismissed(id, dismissed);
}

// `receiver` is the context object of each connection, so Qt drops them when it is destroyed. The
// callback is copied into the first two connections and moved only into the last, as a moved-from
// function could not be connected again.
void DocumentColorHost::watch(QObject& receiver, std::function<void()> changed) {
    QObject::connect(&model_, &DocumentModel::busyChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::agentControlEnabledChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::projectChanged, &receiver, std::move(changed));
}

} // namespace pelorin
