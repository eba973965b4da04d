#include "Pelorin/model/batch/BatchRunner.h"

#include "Pelorin/model/shell/BoundedFile.h"
#include "core/base/CancellationError.h"
#include "core/batch/BatchRemediation.h"
#include "core/model/ColorEdit.h"
#include "core/model/DocumentLimits.h"
#include "core/model/PDFInspection.h"
#include "core/project/LocalProject.h"

#include <cstdint>
#include <optional>

namespace pelorin {

BatchRunner::BatchRunner(BatchServices services) : services_(std::move(services)) {}

std::string BatchRunner::refusal() {
    return "Choose a regular PDF, " + std::string(DocumentLimits::summary) + ".";
}

void BatchRunner::run(std::vector<BatchItem> files, const LocalRepairRule& rule,
                      CancellationFlag& cancellation, const Sink& sink) const {
    // The sheet keeps the queue unchanged while the run lasts, so a position always names the
    // same file; the run works on its own copy and reports each change by position.
    for (std::size_t index = 0; index < files.size(); ++index) {
        if (files[index].projectID)
            continue;
        if (!process(files, index, rule, cancellation, sink))
            break;
    }
    sink(BatchRunWrite::finished());
}

namespace {

// Total recognised lines; a page without a list of lines counts none.
std::int64_t batchRecognisedLines(const LocalTranscript& transcript) {
    std::int64_t lines = 0;
    for (const auto& page : transcript.pages)
        lines += page.lines ? static_cast<std::int64_t>(page.lines->size()) : 0;
    return lines;
}

// A tag proposal is made only for a PDF without tags whose page content the engine found open
// to structure authoring (an authoring reason present and empty); older inspections carry none.
bool batchCanProposeTags(const PDFInspection& inspection) {
    return inspection.nodes.empty() && inspection.authoringReason &&
           inspection.authoringReason->empty();
}

} // namespace

bool BatchRunner::process(std::vector<BatchItem>& files, std::size_t index,
                          const LocalRepairRule& rule, CancellationFlag& cancellation,
                          const Sink& sink) const {
    BatchItem& item = files[index];
    const auto write = [&] { sink(BatchRunWrite::itemAt(index, item)); };
    const auto setStatus = [&](std::string status) {
        item.status = std::move(status);
        write();
    };
    item.failed = false;
    write();
    try {
        cancellation.check();
        sink(BatchRunWrite::stage("Batch file " + std::to_string(index + 1) + " of " +
                                  std::to_string(files.size())));
        // Opened once without waiting; type and size are checked on the open file, so a file
        // swapped for a FIFO or one that grows is refused rather than read without bound.
        const SharedBytes bytes{
            readBoundedFile(services_.files, item.url, DocumentLimits::maximumBytes, refusal())};

        setStatus("Inspecting locally…");
        const PDFInspection inspection = services_.engine.inspect(bytes.view(), cancellation);
        const std::string filename = item.url.filename().string();
        LocalProject project = LocalProject::make(filename, bytes, inspection, services_.clock);
        PDFEdits draft = rule.edits(inspection, filename);

        std::int64_t colorFixes = 0;
        std::int64_t unfixedLines = 0;
        if (rule.fixContrast == true) {
            setStatus("Measuring contrast locally…");
            const ContrastReport report = services_.measureContrast(
                bytes, [&cancellation] { return cancellation.isCancelled(); });
            auto drafted = BatchRemediation::contrastEdits(
                report, inspection.colors.value_or(std::vector<PDFColorInstruction>{}));
            ColorEdit::validate(drafted.edits, inspection);
            colorFixes = static_cast<std::int64_t>(drafted.edits.size());
            unfixedLines = drafted.unmatched;
            if (!drafted.edits.empty())
                draft.colors = std::move(drafted.edits);
        }

        std::optional<std::int64_t> proposedTags;
        if (rule.proposeTags == true && batchCanProposeTags(inspection)) {
            setStatus("Proposing tags locally…");
            try {
                TaggingProposal proposal = services_.proposeTags(bytes.view(), cancellation);
                proposedTags = static_cast<std::int64_t>(proposal.items.size());
                draft.structure = std::move(proposal.items);
                project.taggingNotes = std::move(proposal.notes);
            } catch (const CancellationError&) {
                throw;
            } catch (const std::exception&) {
                // The file goes on without a proposal; its outcome line says none could be made.
                proposedTags = 0;
            }
        }
        project.change(std::move(draft), services_.clock);

        std::optional<std::int64_t> draftLines;
        if (rule.recognizeScans == true && services_.isScan(bytes)) {
            LocalTranscript transcript = services_.recognition.recognize(
                bytes.view(), false, cancellation, [&](int page, int count) {
                    setStatus("Recognizing page " + std::to_string(page) + " of " +
                              std::to_string(count) + " on this computer…");
                });
            draftLines = batchRecognisedLines(transcript);
            project.transcript = std::move(transcript);
        }

        cancellation.check();
        setStatus("Validating locally…");
        auto [output, evidence] = services_.engine.prepare(project, cancellation);
        // A cancellation during validation drops the output: nothing is saved.
        cancellation.check();
        project.candidate = std::move(output);
        project.evidence = evidence;
        project.countRevision(services_.clock);
        services_.store.save(project);

        item.projectID = project.id;
        setStatus(
            BatchRemediation::status(evidence, colorFixes, unfixedLines, proposedTags, draftLines));
        return true;
    } catch (const CancellationError&) {
        setStatus(cancelledStatus);
        return false;
    } catch (const std::exception& failure) {
        item.failed = true;
        setStatus(failure.what());
        return true;
    }
}

} // namespace pelorin
