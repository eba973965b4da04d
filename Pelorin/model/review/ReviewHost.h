#pragma once

#include "core/evidence/AccessibilityStatementDraft.h"
#include "core/project/LocalProject.h"

#include <functional>
#include <optional>
#include <string>

class QObject;

namespace pelorin {

// What the review checklist and the statement sheets need of the open document: the project and
// its gates, the document's error, and the operations that record review results, sign-offs and
// the statement draft against the checked output. The document model is the host of the running
// application (through `DocumentReviewHost`); tests use a plain double.
class ReviewHost {
public:
    virtual ~ReviewHost() = default;

    virtual const std::optional<LocalProject>& project() const = 0;
    virtual bool busy() const = 0;
    virtual bool agentControlEnabled() const = 0;
    virtual const std::optional<std::string>& error() const = 0;
    virtual void setError(std::optional<std::string> error) = 0;
    // Silent when there is nothing current to review; a refusal goes to `error`.
    virtual void recordReview(const std::string& criterion, const std::string& status,
                              const std::string& reviewer, const std::string& method,
                              const std::string& notes) = 0;
    // Throws LocalError with the sentence to show.
    virtual void recordSignOff(const std::string& reviewer, const std::string& role,
                               const std::string& notes) = 0;
    // Throws LocalError with the sentence to show.
    virtual void saveStatementDraft(const AccessibilityStatementDraft& draft) = 0;
    // Asks where to write the draft as HTML; the outcome goes to the document's notice or error.
    virtual void exportStatement(const AccessibilityStatementDraft& draft) = 0;
    // Calls `changed` whenever the project, the busy state, agent control or the error may have
    // changed, until `receiver` is destroyed.
    virtual void watch(QObject& receiver, std::function<void()> changed) = 0;

protected:
    ReviewHost() = default;
    ReviewHost(const ReviewHost&) = default;
    ReviewHost& operator=(const ReviewHost&) = default;
};

} // namespace pelorin
