#pragma once

#include "Pelorin/model/review/ReviewHost.h"

namespace pelorin {

class DocumentModel;

// The open document model as the host of the review and statement sheets. Holds the model by
// reference: the model must outlive it.
class DocumentReviewHost final : public ReviewHost {
public:
    explicit DocumentReviewHost(DocumentModel& model) : model_(model) {}

    const std::optional<LocalProject>& project() const override;
    bool busy() const override;
    bool agentControlEnabled() const override;
    const std::optional<std::string>& error() const override;
    void setError(std::optional<std::string> error) override;
    void recordReview(const std::string& criterion, const std::string& status,
                      const std::string& reviewer, const std::string& method,
                      const std::string& notes) override;
    void recordSignOff(const std::string& reviewer, const std::string& role,
                       const std::string& notes) override;
    void saveStatementDraft(const AccessibilityStatementDraft& draft) override;
    void exportStatement(const AccessibilityStatementDraft& draft) override;
    void watch(QObject& receiver, std::function<void()> changed) override;

private:
    DocumentModel& model_;
};

} // namespace pelorin
