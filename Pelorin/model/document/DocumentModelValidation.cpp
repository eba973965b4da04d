#include "Pelorin/model/document/DocumentModel.h"
#include "core/model/PDFInspection.h"

#include "core/agent/AgentFailure.h"
#include "core/base/Hashing.h"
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

// A checked output with its evidence, and its hash worked out with it on the executor, so that
// reviews of the new output need not read it again.
struct PreparedOutput {
    SharedBytes candidate;
    ValidationEvidence evidence;
    std::string sha256;
};

} // namespace

void DocumentModel::validate() {
    if (!canValidate())
        return;
    commitTypedEdits();
    if (!project_ || !project_->inspection->pdfaClaim)
        return startValidation();
    const LocalProject& project = *project_;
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
    if (project_)
        acknowledgedPDFA_.emplace(project_->id, project_->edits);
    setPdfaWarning(std::nullopt);
    validate();
}

void DocumentModel::startValidation(Completion completion) {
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
        detached(
            services_.executor,
            [&engine, copy, flag] {
                auto [candidate, evidence] = engine.prepare(copy, *flag);
                std::string hash = sha256(candidate.view());
                return PreparedOutput{std::move(candidate), std::move(evidence), std::move(hash)};
            }),
        this,
        [this, copy, flag, completion](PreparedOutput run) {
            flag->check();
            candidateHash_.know(run.candidate, std::move(run.sha256));
            carryHumanWork(copy.evidence, run.evidence);
            const bool complete =
                run.evidence.executionStatus == ValidationEvidence::executionComplete;
            auto apply = [candidate = std::move(run.candidate),
                          evidence = std::move(run.evidence)](LocalProject& project) {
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
