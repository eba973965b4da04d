#pragma once

#include "Pelorin/model/tools/PageToolsHost.h"

namespace pelorin {

class DocumentModel;

// The open document model as the host of the page tools sheet. Holds the model by reference: the
// model must outlive it.
class DocumentPageToolsHost final : public PageToolsHost {
public:
    explicit DocumentPageToolsHost(DocumentModel& model) : model_(model) {}

    const std::optional<LocalProject>& project() const override;
    bool canEdit() const override;
    void createPageCopy(const PagePlan& plan) override;
    void watch(QObject& receiver, std::function<void()> changed) override;

private:
    DocumentModel& model_;
};

} // namespace pelorin
