#pragma once

#include "Pelorin/model/tools/SemanticHost.h"

namespace pelorin {

class DocumentModel;

// The open document model as the fonts and tag roles sheet's host. Holds the model by reference:
// the model must outlive it.
class DocumentSemanticHost final : public SemanticHost {
public:
    explicit DocumentSemanticHost(DocumentModel& model) : model_(model) {}

    const std::optional<LocalProject>& project() const override;
    bool canEdit() const override;
    void applySemantics(std::optional<std::vector<RoleMappingEdit>> roles,
                        std::optional<std::vector<UnicodeMapEdit>> fonts,
                        std::optional<std::vector<std::string>> embed) override;
    void watch(QObject& receiver, std::function<void()> changed) override;

private:
    DocumentModel& model_;
};

} // namespace pelorin
