/*
 * Carries out one validation pass in a job folder: it settles on an output PDF and then gathers
 * evidence about it. The output comes first because the machine validation, the PDF/A check and
 * the appearance and contrast comparisons each take it as input. A failure while settling the
 * output ends the pass, whereas a failing validator or measurement is recorded in the evidence and
 * the pass goes on. A cancellation ends the pass from either stage.
 */
#include "core/bridge/ValidationRun.h"

#include "core/base/CancellationError.h"
#include "core/base/Hashing.h"
#include "core/base/MachineMemory.h"
#include "core/bridge/JobFiles.h"
#include "core/bridge/WorkerRun.h"
#include "core/evidence/ValidatorIdentity.h"
#include "core/model/DocumentLimits.h"
#include "core/project/LocalProject.h"

namespace pelorin {
namespace {

// Runs one step of the pass whose failure is recorded rather than thrown: a cancellation passes
// through, any other failure becomes `recorded(error)`.
template <class Step, class Recorded> auto recording(Step step, Recorded recorded) {
    // Handlers are tried in order, so the cancellation must be caught ahead of std::exception.
    // Both returns have to deduce the same type, which is why some callers spell out the return
    // type of their lambdas.
    try {
        return step();
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        return recorded(error);
    }
}

json::OrderedValue operation(const char* name) {
    return json::ObjectWriter().add("operation", std::string(name)).take();
}

} // namespace

// The validator is looked up once, here. Finding none is no error yet: evidence() records it as a
// failure and pdfa() skips its run.
ValidationRun::ValidationRun(const LocalEngine& engine, const LocalEngine::Services& services,
                             const LocalProject& project, std::filesystem::path folder,
                             CancellationFlag& cancellation)
    : engine_(engine), services_(services), project_(project), folder_(std::move(folder)),
      cancellation_(cancellation), validator_(ValidatorCommand::find(engine.resourcesRoot())) {}

std::pair<SharedBytes, ValidationEvidence> ValidationRun::perform() const {
    // The original has to be in the folder before candidate() runs, since the repair request works
    // from it and the engine's limits are computed from its size.
    JobFiles::writeAtomically(folder_ / LocalEngine::sourceName, project_.original.view());
    const json::OrderedValue edits = project_.edits.toJson();
    const Output output = candidate(edits);
    ValidationEvidence result = evidence(output);
    result.pdfa = pdfa(output);
    result.appearanceComparison = appearance(output);
    result.sourceChecks = project_.inspection->checks;
    result.contrast = contrast(output);
    return {output.bytes, std::move(result)};
}

// The stored candidate is the very file the stored evidence describes. The project drops both
// whenever its draft changes, so the edits need not be compared.
bool ValidationRun::canReuseCandidate() const {
    // The presence tests come first, so a PDF is hashed only when there is a recorded hash to
    // compare it with.
    return project_.candidate && project_.evidence &&
           sha256(project_.candidate->view()) == project_.evidence->outputSHA256;
}

// Picks one of three outputs: the stored candidate when it still matches its evidence, the
// original when there are no edits, or else a newly repaired file. With no stored candidate and no
// edits, for example, source.pdf stays as perform() wrote it, is inspected, and the same bytes
// become candidate.pdf. Whichever case applies, candidate.pdf ends up holding the output.
ValidationRun::Output ValidationRun::candidate(const json::OrderedValue& edits) const {
    Output output;
    const auto candidatePath = folder_ / LocalEngine::candidateName;
    const bool reuse = canReuseCandidate();
    if (reuse || project_.edits.isEmpty()) {
        // The output is a file the project already holds: the engine describes it in the place
        // of the original, and the validator reads it.
        output.bytes = reuse ? *project_.candidate : project_.original;
        // The inspect request names no file, so a reused candidate must replace the original as
        // source.pdf. When the output is the original, the right file is already there.
        if (reuse)
            JobFiles::writeAtomically(folder_ / LocalEngine::sourceName, output.bytes.view());
        output.inspection = request(operation("inspect"));
        JobFiles::writeAtomically(candidatePath, output.bytes.view());
    } else {
        // Here the engine itself writes candidate.pdf, so the file is read back only after its
        // reply has arrived.
        json::OrderedValue repair = operation("repair");
        repair["source_sha256"] = project_.inspection->sha256;
        repair["edits"] = edits;
        output.inspection = request(repair);
        // Refused before it is read whole when the engine wrote more than any output may hold.
        output.bytes = SharedBytes(JobFiles::read(
            candidatePath, DocumentLimits::maximumWorkerFileBytes, WorkerRun::tooLargeMessage));
    }
    // Checked for reused and repaired outputs alike, so the evidence gathered later describes
    // exactly these bytes.
    output.sha256 = sha256(output.bytes.view());
    if (output.sha256 != output.inspection.sha256)
        throw LocalError(identityMessage);
    return output;
}

// The limits use the original's page count, even when a reused candidate stands in as source.pdf.
PDFInspection ValidationRun::request(const json::OrderedValue& request) const {
    return engine_.worker<PDFInspection>(request, folder_, project_.inspection->pageCount,
                                         cancellation_);
}

// `validator_` must hold a validator, as it is dereferenced without a test; both callers check it
// first. The page count, node count and size that set the limits are those of the output, not of
// the original.
Bytes ValidationRun::runValidator(const std::string& flavour, const char* report,
                                  const Output& output) const {
    const std::int64_t pages = output.inspection.pageCount;
    const auto nodes = static_cast<std::int64_t>(output.inspection.nodes.size());
    const auto bytes = static_cast<std::int64_t>(output.bytes.size());
    // The Java runtime reserves its address space as it starts and keeps to its heap; only the
    // bundled validator gets an address-space limit.
    const auto memory = validator_->jar
                            ? std::uint64_t{0}
                            : static_cast<std::uint64_t>(DocumentLimits::workerMemoryBytes(
                                  bytes, pages, MachineMemory::totalBytes()));
    // The third initialiser, which carries the JSON request in an engine run, stays empty: the
    // validator is told what to do through its arguments.
    const WorkerRun run{validator_->executable,
                        validator_->arguments(
                            flavour, DocumentLimits::validatorHeapMegabytes(pages, nodes), folder_),
                        {},
                        folder_,
                        report,
                        DocumentLimits::validatorTimeout(bytes, pages),
                        {0, 1},
                        DocumentLimits::maximumValidatorReportBytes,
                        memory};
    return run.run(cancellation_);
}

// The request names a flavour but no report, so runValidator() must have finished for the same
// flavour first.
MachineValidation ValidationRun::parse(const std::string& flavour, const Output& output) const {
    json::OrderedValue parse = operation("parse_validation");
    parse["flavour"] = flavour;
    return engine_.worker<MachineValidation>(parse, folder_, output.inspection.pageCount,
                                             cancellation_);
}

// Runs the validator and has the engine parse its report, turning a failure into a status and a
// sentence. `report` is assigned before the parse, so when only the parse fails the raw report is
// still kept in the evidence.
ValidationEvidence ValidationRun::evidence(const Output& output) const {
    // A version such as "2.0" selects ua2; "1.7" and anything else not starting with "2." selects
    // ua1.
    const std::string flavour = output.inspection.pdfVersion.starts_with("2.") ? "ua2" : "ua1";
    std::optional<SharedBytes> report;
    std::optional<MachineValidation> machine;
    const std::optional<std::string> failure = recording(
        [&]() -> std::optional<std::string> {
            // Throwing inside the step sends a missing validator down the same recorded path as a
            // failed run.
            if (!validator_)
                throw LocalError(ValidatorCommand::unavailableMessage);
            report = SharedBytes(runValidator(flavour, "validation.xml", output));
            machine = parse(flavour, output);
            return std::nullopt;
        },
        [](const std::exception& error) -> std::optional<std::string> {
            // Only a LocalError carries a sentence meant for the user; other exceptions are
            // recorded with the general message.
            const auto* local = dynamic_cast<const LocalError*>(&error);
            return local != nullptr ? local->sentence() : unfinishedMessage;
        });
    // The status is derived from `failure`, so the two cannot disagree.
    const std::string_view status =
        failure ? ValidationEvidence::executionError : ValidationEvidence::executionComplete;
    return ValidationEvidence::create(project_.inspection->sha256, output.sha256, output.inspection,
                                      std::move(machine), std::string(status), failure,
                                      std::move(report),
                                      validator_ ? std::optional(validator_->name) : std::nullopt);
}

// The original's claim takes precedence over the output's. If the original claims PDF/A and the
// output no longer does, the output is still validated against the original's claim. Without a
// claim on either side there is no PDF/A evidence.
std::optional<PDFAEvidence> ValidationRun::pdfa(const Output& output) const {
    const std::optional<PDFAClaim>& sourceClaim = project_.inspection->pdfaClaim;
    const std::optional<PDFAClaim>& outputClaim = output.inspection.pdfaClaim;
    const std::optional<PDFAClaim>& claim = sourceClaim ? sourceClaim : outputClaim;
    if (!claim)
        return std::nullopt;
    const std::optional<std::string> flavour = claim->validatorFlavour();
    std::optional<MachineValidation> result;
    // Without a flavour or a validator the run is skipped, but the evidence is still created, with
    // an empty result.
    if (flavour && validator_) {
        result = recording(
            [&]() -> std::optional<MachineValidation> {
                // The returned bytes are dropped because only the parsed result is kept. The
                // separate report name sets this run apart from the one in evidence().
                runValidator(*flavour, "validation-pdfa.xml", output);
                return parse(*flavour, output);
            },
            [](const std::exception&) -> std::optional<MachineValidation> { return std::nullopt; });
    }
    return PDFAEvidence::create(sourceClaim, outputClaim, output.sha256, result,
                                validator_ ? validator_->name
                                           : std::string(ValidatorIdentity::noneRan));
}

AppearanceComparison ValidationRun::appearance(const Output& output) const {
    return recording(
        [&] {
            // The callback throws CancellationError from inside the comparison, and `recording`
            // lets it through, so a cancel is never stored as an unavailable comparison.
            return services_.compareAppearance(project_.original, output.bytes,
                                               [this] { cancellation_.check(); });
        },
        [&](const std::exception&) {
            // Even an unavailable comparison carries both hashes, which ties it to this original
            // and this output.
            return AppearanceComparison{project_.inspection->sha256,
                                        output.sha256,
                                        "unavailable",
                                        appearanceUnavailable,
                                        {}};
        });
}

ContrastEvidence ValidationRun::contrast(const Output& output) const {
    const auto isCancelled = [this] { return cancellation_.isCancelled(); };
    return recording(
        [&] {
            // The output is measured first. If measuring the original then fails, this result is
            // lost too and the evidence as a whole becomes unavailable.
            const ContrastReport measured = services_.measureContrast(output.bytes, isCancelled);
            // When the output is the original itself, one measurement serves both.
            if (output.bytes == project_.original) {
                // The pointer refers to a local report and is valid only during this call.
                return ContrastEvidence::measured(measured, &measured, output.sha256);
            }
            const ContrastReport source = services_.measureContrast(project_.original, isCancelled);
            return ContrastEvidence::measured(measured, &source, output.sha256);
        },
        [&](const std::exception&) {
            return ContrastEvidence::unavailable(contrastUnavailable, output.sha256);
        });
}

} // namespace pelorin
