/*
 * Stands in for the document model in tests: a test fills the public fields, the sheet's model
 * reads them through the ReviewHost interface, and its actions change the same fields. Recording,
 * signing and saving first check that the host is free and has what they need, then change the
 * project and tell the watchers. A refused review ends up in the error field, while a refused
 * sign-off or draft leaves as an exception. Writing a field directly tells nobody, so a test that
 * needs the watchers to react calls notify() itself.
 */
#pragma once

#include "Pelorin/model/review/ReviewHost.h"
#include "core/base/LocalError.h"
#include "core/evidence/ReviewRecord.h"
#include "core/evidence/ReviewerSignOff.h"
#include "tests/support/HostWatchers.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::test {

// The open document as the review and statement sheets see it, in plain fields. It records and
// refuses as the document model does: results and sign-offs through their creating rules, only
// while the model is free, and the statement draft only while it could be saved.
class FakeReviewHost final : public ReviewHost {
public:
    std::optional<LocalProject> open;
    bool isBusy = false;
    bool agents = false;
    std::optional<std::string> failure;
    std::vector<AccessibilityStatementDraft> exports;
    int draftSaves = 0;

    const std::optional<LocalProject>& project() const override { return open; }
    bool busy() const override { return isBusy; }
    bool agentControlEnabled() const override { return agents; }
    const std::optional<std::string>& error() const override { return failure; }
    void setError(std::optional<std::string> error) override {
        failure = std::move(error);
        notify();
    }
    void recordReview(const std::string& criterion, const std::string& status,
                      const std::string& reviewer, const std::string& method,
                      const std::string& notes) override {
        // Returns without an error and without telling the watchers, so a caller sees only that no
        // record was added.
        if (isBusy || agents || !open || !open->evidence)
            return;
        ValidationEvidence& evidence = *open->evidence;
        try {
            // If the creating rule throws, nothing has been appended yet. The watchers are told
            // either way, because the error has changed instead.
            evidence.reviews.push_back(ReviewRecord::create(criterion, evidence.outputSHA256,
                                                            status, reviewer, method, notes));
        } catch (const LocalError& refused) {
            failure = refused.what();
        }
        notify();
    }
    void recordSignOff(const std::string& reviewer, const std::string& role,
                       const std::string& notes) override {
        if (isBusy || agents || !open || !open->evidence)
            throw LocalError("Validate the output before signing off.");
        ValidationEvidence& evidence = *open->evidence;
        // Created before the list is, so a refusal does not leave an empty list of sign-offs
        // behind.
        ReviewerSignOff signOff = ReviewerSignOff::create(evidence, reviewer, role, notes);
        if (!evidence.signOffs)
            evidence.signOffs.emplace();
        evidence.signOffs->push_back(std::move(signOff));
        notify();
    }
    void saveStatementDraft(const AccessibilityStatementDraft& draft) override {
        if (isBusy || agents || !open)
            throw LocalError("The statement draft cannot be saved right now.");
        // Must come before the assignment: a draft that fails here replaces nothing and is not
        // counted.
        draft.validate();
        open->statementDraft = draft;
        ++draftSaves;
        notify();
    }
    // Only notes the draft, without checks and without telling the watchers.
    void exportStatement(const AccessibilityStatementDraft& draft) override {
        exports.push_back(draft);
    }
    void watch(QObject& receiver, std::function<void()> changed) override {
        watchers.add(receiver, std::move(changed));
    }

    // Tells the watchers that something they read changed.
    void notify() { watchers.notify(); }

private:
    HostWatchers watchers;
};

} // namespace pelorin::test
