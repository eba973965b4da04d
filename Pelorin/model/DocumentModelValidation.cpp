/*
 * Runs validation of the open project, with a warning first when its edits put a PDF/A claim at
 * risk. validate() either starts the run or publishes the warning; continueAfterPDFAWarning()
 * records the consent and calls validate() again. startValidation() works on a copy in the
 * executor and joins the result to the project through saveResult().
 */
#include "Pelorin/model/DocumentModel.h"

#include "core/agent/AgentFailure.h"
#include "core/evidence/PDFARepairRisks.h"

namespace pelorin {

namespace {

constexpr const char* validationCancelled =
    "Operation cancelled. Your original and saved edits are intact.";

// Human work on an output belongs to that exact file: it moves to new evidence only when the
// new output is byte-identical.
void carryHumanWork(const std::optional<ValidationEvidence>& before, ValidationEvidence& after) {
    if (!before || before->outputSHA256 != after.outputSHA256)
        return;
    after.reviews = before->reviews;
    after.humanReview = before->humanReview;
    after.readerTesting = before->readerTesting;
    after.agentObservations = before->agentObservations;
    after.signOffs = before->signOffs;
}

} // namespace

void DocumentModel::validate() {
    if (!canValidate())
        return;
    // Typed edits are committed first, so the risks are judged on the same edits that will be
    // written.
    commitTypedEdits();
    if (!project_ || !project_->inspection->pdfaClaim)
        return startValidation();
    const LocalProject& project = *project_;
    // Consent covers one project with exactly these edits; a further edit makes the warning due
    // again.
    if (acknowledgedPDFA_ && acknowledgedPDFA_->first == project.id &&
        acknowledgedPDFA_->second == project.edits)
        return startValidation();
    const PDFAClaim& claim = *project.inspection->pdfaClaim;
    std::vector<std::string> risks = repairRisks(claim, project.edits);
    if (risks.empty())
        return startValidation();
    setPdfaWarning(PdfaWarning{claim.label, std::move(risks)});
}

void DocumentModel::continueAfterPDFAWarning() {
    acknowledgedPDFA_.reset();
    // Recorded before validate() runs again, which would otherwise publish the same warning.
    if (project_)
        acknowledgedPDFA_.emplace(project_->id, project_->edits);
    setPdfaWarning(std::nullopt);
    validate();
}

void DocumentModel::startValidation(Completion completion) {
    // Without a completion this refusal is silent.
    if (busy_ || !project_) {
        if (completion)
            completion(
                std::make_exception_ptr(AgentFailure("unavailable", "Validation is unavailable.")));
        return;
    }
    LocalProject copy = *project_;
    begin(copy.edits.isEmpty() ? "Validating this PDF locally…"
                               : "Writing repairs and validating the new PDF…");
    const auto flag = freshCancellation();
    setNotice(std::nullopt);
    const auto failed = [this, completion](std::exception_ptr failure) {
        finish(completion, std::move(failure), validationCancelled);
    };
    auto& engine = services_.engine;
    await(
        detached(services_.executor, [&engine, copy, flag] { return engine.prepare(copy, *flag); }),
        this,
        [this, copy, flag, completion](std::pair<SharedBytes, ValidationEvidence> run) {
            // Catches a cancellation that came after the engine had finished, before anything is
            // saved.
            flag->check();
            carryHumanWork(copy.evidence, run.second);
            // Read now, because run.second is moved into apply below.
            const bool complete =
                run.second.executionStatus == ValidationEvidence::executionComplete;
            // The captures are copied out, not moved, since saveResult() may apply the change a
            // second time to a newer project.
            auto apply = [candidate = std::move(run.first),
                          evidence = std::move(run.second)](LocalProject& project) {
                project.candidate = candidate;
                project.evidence = evidence;
            };
            auto done = [this, complete] {
                setShowCandidate(true);
                setNotice(complete ? "Validation is attached to this exact PDF. Human review and "
                                     "reader testing remain required."
                                   : "The candidate was saved, but independent validation did "
                                     "not complete. See the report before using it.");
            };
            saveResult(copy, std::move(apply), std::move(done), completion, validationCancelled);
        },
        failed);
}

} // namespace pelorin
