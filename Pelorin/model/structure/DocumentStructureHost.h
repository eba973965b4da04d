#pragma once

#include "Pelorin/model/structure/StructureWorkspaceHost.h"

namespace pelorin {

class DocumentModel;

// The open document model as the structure workspace's host. Holds the model by reference: the
// model must outlive it, and it must outlive its workspace model by one turn of the event loop
// (the follow-up action of leaving runs then). Plans are prepared on `preparation`.
class DocumentStructureHost final : public StructureWorkspaceHost {
public:
    DocumentStructureHost(DocumentModel& model, Executor& preparation)
        : model_(model), preparation_(preparation) {}

    const std::optional<LocalProject>& project() const override;
    bool canEdit() const override;
    const std::optional<std::string>& selectedNode() const override;
    void applyStructure(std::vector<StructureItem> plan,
                        std::optional<std::map<std::string, TaggingNote>> notes) override;
    std::optional<std::string> takePendingArtifact() override;
    void saveTypedEdits() override;
    void openTextTools() override;
    void watchEditing(QObject& receiver, std::function<void()> changed) override;
    DraftingServices drafting() const override;
    ImageReviewServices imageReview() const override;
    Executor& preparation() const override { return preparation_; }

private:
    DocumentModel& model_;
    Executor& preparation_;
};

} // namespace pelorin
