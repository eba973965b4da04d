/*
 * Hands the questions and commands of the review sheets to the open document model, argument for
 * argument, with no state and no checks here. An exception the model throws therefore passes
 * straight to the caller. The change subscription does more: it folds four model signals into one
 * callback.
 */
#include "Pelorin/model/review/DocumentReviewHost.h"

#include "Pelorin/model/document/DocumentModel.h"

#include <utility>

namespace pelorin {

const std::optional<LocalProject>& DocumentReviewHost::project() const {
    return model_.project();
}

bool DocumentReviewHost::busy() const {
    return model_.busy();
}

bool DocumentReviewHost::agentControlEnabled() const {
    return model_.agentControlEnabled();
}

const std::optional<std::string>& DocumentReviewHost::error() const {
    return model_.error();
}

void DocumentReviewHost::setError(std::optional<std::string> error) {
    model_.setError(std::move(error));
}

void DocumentReviewHost::recordReview(const std::string& criterion, const std::string& status,
                                      const std::string& reviewer, const std::string& method,
                                      const std::string& notes) {
    model_.recordReview(criterion, status, reviewer, method, notes);
}

void DocumentReviewHost::recordSignOff(const std::string& reviewer, const std::string& role,
                                       const std::string& notes) {
    model_.recordSignOff(reviewer, role, notes);
}

void DocumentReviewHost::saveStatementDraft(const AccessibilityStatementDraft& draft) {
    model_.saveStatementDraft(draft);
}

void DocumentReviewHost::exportStatement(const AccessibilityStatementDraft& draft) {
    model_.exportStatement(draft);
}

void DocumentReviewHost::watch(QObject& receiver, std::function<void()> changed) {
    // With `receiver` as the context object, Qt drops these connections when it is destroyed.
    // `changed` is copied into the first three and moved into the last; moving it earlier could
    // leave a later connection with an empty function.
    QObject::connect(&model_, &DocumentModel::busyChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::agentControlEnabledChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::errorChanged, &receiver, changed);
    QObject::connect(&model_, &DocumentModel::projectChanged, &receiver, std::move(changed));
}

} // namespace pelorin
