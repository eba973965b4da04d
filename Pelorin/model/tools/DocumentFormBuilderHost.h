#pragma once

#include "Pelorin/model/tools/FormBuilderHost.h"

namespace pelorin {

class DocumentModel;

// The open document model as the host of the form-control builder. Holds the model by reference:
// the model must outlive it.
class DocumentFormBuilderHost final : public FormBuilderHost {
public:
    explicit DocumentFormBuilderHost(DocumentModel& model) : model_(model) {}

    const std::optional<LocalProject>& project() const override;
    bool canEdit() const override;
    void applyNewFields(std::vector<NewFieldEdit> fields) override;
    void watch(QObject& receiver, std::function<void()> changed) override;

private:
    DocumentModel& model_;
};

} // namespace pelorin
