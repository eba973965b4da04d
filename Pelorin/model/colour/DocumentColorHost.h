#pragma once

#include "Pelorin/model/colour/ColorWorkspaceHost.h"

namespace pelorin {

class DocumentModel;

// The open document model as the colour workspace's host. Holds the model by reference: the
// model must outlive it.
class DocumentColorHost final : public ColorWorkspaceHost {
public:
    explicit DocumentColorHost(DocumentModel& model) : model_(model) {}

    const std::optional<LocalProject>& project() const override;
    bool canEdit() const override;
    void applyColors(std::vector<ColorEdit> edits) override;
    void setGraphicDismissed(const std::string& id, bool dismissed) override;
    void watch(QObject& receiver, std::function<void()> changed) override;

private:
    DocumentModel& model_;
};

} // namespace pelorin
