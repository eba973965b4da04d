#include "Pelorin/model/document/DocumentModel.h"

#include "core/base/LocalError.h"
#include "core/evidence/ReviewGate.h"

#include <algorithm>

namespace pelorin {

namespace {

constexpr const char* historyFull = "This report has reached its review-history limit.";
constexpr const char* validateFirst = "Validate the output before signing off.";
constexpr const char* statementUnavailable = "The statement draft cannot be saved right now.";

// The last record for the criterion passed, whichever output it was recorded for.
bool lastRecordPassed(const std::vector<ReviewRecord>& reviews, std::string_view criterionID) {
    auto last = std::find_if(reviews.rbegin(), reviews.rend(), [&](const ReviewRecord& record) {
        return record.criterionID == criterionID;
    });
    return last != reviews.rend() && last->status == "pass";
}

// The two summary fields, derived from the records the evidence now holds.
void summarizeReviews(ValidationEvidence& evidence) {
    evidence.humanReview = ReviewGate::of(evidence).outstanding > 0 ? "required" : "recorded";
    evidence.readerTesting = lastRecordPassed(evidence.reviews, "AT-PRIMARY") &&
                                     lastRecordPassed(evidence.reviews, "AT-SECONDARY")
                                 ? "recorded"
                                 : "required";
}

} // namespace

std::optional<ValidationEvidence> DocumentModel::currentEvidence() const {
    if (!canValidate() || !project_->evidence || !project_->candidate)
        return std::nullopt;
    if (candidateHash_.of(*project_->candidate) != project_->evidence->outputSHA256)
        return std::nullopt;
    return project_->evidence;
}

void DocumentModel::updateEvidence(ValidationEvidence evidence) {
    LocalProject copy = *project_;
    copy.evidence = std::move(evidence);
    copy.countRevision(services_.clock);
    update(std::move(copy));
}

void DocumentModel::recordReview(const std::string& criterion, const std::string& status,
                                 const std::string& reviewer, const std::string& method,
                                 const std::string& notes) {
    std::optional<ValidationEvidence> evidence = currentEvidence();
    if (!evidence)
        return;
    if (evidence->reviews.size() >= reviewHistoryLimit) {
        setError(historyFull);
        return;
    }
    try {
        evidence->reviews.push_back(ReviewRecord::create(criterion, evidence->outputSHA256, status,
                                                         reviewer, method, notes, services_.clock));
    } catch (const LocalError& refused) {
        setError(refused.what());
        return;
    }
    summarizeReviews(*evidence);
    updateEvidence(std::move(*evidence));
}

void DocumentModel::recordSignOff(const std::string& reviewer, const std::string& role,
                                  const std::string& notes) {
    std::optional<ValidationEvidence> evidence = currentEvidence();
    if (!evidence)
        throw LocalError(validateFirst);
    ReviewerSignOff signOff =
        ReviewerSignOff::create(*evidence, reviewer, role, notes, services_.clock);
    if (!evidence->signOffs)
        evidence->signOffs.emplace();
    evidence->signOffs->push_back(std::move(signOff));
    updateEvidence(std::move(*evidence));
}

void DocumentModel::saveStatementDraft(const AccessibilityStatementDraft& draft) {
    if (!canValidate())
        throw LocalError(statementUnavailable);
    draft.validate();
    if (project_->statementDraft == draft)
        return;
    LocalProject copy = *project_;
    copy.statementDraft = draft;
    copy.countRevision(services_.clock);
    update(std::move(copy));
}

} // namespace pelorin
