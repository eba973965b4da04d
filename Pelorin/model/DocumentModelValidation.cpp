#include "Pelorin/model/DocumentModel.h"

#include "core/agent/AgentFailure.h"
#include "core/evidence/PDFARepairRisks.h"

#include <algorithm>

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

// The project to store after a run over `copy`. While the run went on, the open project may
// have been renamed, archived or given a typed-edit recovery; as long as it is the same project
// with the same draft, the result joins it so that none of that is lost.
LocalProject validatedProject(const std::optional<LocalProject>& current, LocalProject copy,
                              SharedBytes candidate, ValidationEvidence evidence,
                              const Clock& clock) {
    const bool sameDraft = current && current->id == copy.id && current->edits == copy.edits;
    const std::uint64_t revision =
        sameDraft ? std::max(current->revision, copy.revision) : copy.revision;
    LocalProject result = sameDraft ? *current : std::move(copy);
    result.candidate = std::move(candidate);
    result.evidence = std::move(evidence);
    result.revision = revision;
    result.countRevision(clock);
    return result;
}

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
        detached(services_.executor, [&engine, copy, flag] { return engine.prepare(copy, *flag); }),
        this,
        [this, copy, flag, completion, failed](std::pair<SharedBytes, ValidationEvidence> run) {
            flag->check();
            carryHumanWork(copy.evidence, run.second);
            LocalProject validated = validatedProject(project_, copy, std::move(run.first),
                                                      std::move(run.second), services_.clock);
            auto& store = services_.store;
            await(
                detached(services_.executor, [&store, validated] { store.save(validated); }), this,
                [this, validated, mergedAt = newestUpdate_, completion] {
                    finishValidation(validated, mergedAt, completion);
                },
                failed);
        },
        failed);
}

void DocumentModel::finishValidation(LocalProject validated, std::uint64_t mergedAt,
                                     const Completion& completion) {
    const bool complete =
        validated.evidence->executionStatus == ValidationEvidence::executionComplete;
    if (newestUpdate_ == mergedAt) {
        ++newestUpdate_;
        setProject(std::move(validated));
        setSaved(true);
    } else {
        // The project changed while the result was being saved, and that change's save may
        // have reached the store after it with the same revision. The result joins the newer
        // state as one more revision, saved behind that change.
        SharedBytes candidate = *validated.candidate;
        ValidationEvidence evidence = *validated.evidence;
        update(validatedProject(project_, std::move(validated), std::move(candidate),
                                std::move(evidence), services_.clock));
    }
    setShowCandidate(true);
    setNotice(complete ? "Validation is attached to this exact PDF. Human review and reader "
                         "testing remain required."
                       : "The candidate was saved, but independent validation did not complete. "
                         "See the report before using it.");
    finish(completion, nullptr, validationCancelled);
}

} // namespace pelorin
