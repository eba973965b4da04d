#include "Pelorin/model/structure/DocumentStructureHost.h"

#include "Pelorin/model/document/DocumentModel.h"

#include <utility>

namespace pelorin {

const std::optional<LocalProject>& DocumentStructureHost::project() const {
    return model_.project();
}

bool DocumentStructureHost::canEdit() const {
    return model_.canEdit();
}

const std::optional<std::string>& DocumentStructureHost::selectedNode() const {
    return model_.selectedNode();
}

void DocumentStructureHost::applyStructure(
    std::vector<StructureItem> plan, std::optional<std::map<std::string, TaggingNote>> notes) {
    model_.applyStructure(std::move(plan), std::move(notes));
}

std::optional<std::string> DocumentStructureHost::takePendingArtifact() {
    return std::exchange(model_.pendingArtifact, std::nullopt);
}

void DocumentStructureHost::saveTypedEdits() {
    if (model_.saveTypedEdits)
        model_.saveTypedEdits();
}

void DocumentStructureHost::openTextTools() {
    model_.setToolsTab("Text");
    model_.setShowTools(true);
}

void DocumentStructureHost::watchEditing(QObject& receiver, std::function<void()> changed) {
    QObject::connect(&model_, &DocumentModel::busyChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::agentControlEnabledChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::projectChanged, &receiver, std::move(changed));
}

DraftingServices DocumentStructureHost::drafting() const {
    return model_.drafting();
}

ImageReviewServices DocumentStructureHost::imageReview() const {
    return model_.imageReview();
}

} // namespace pelorin
