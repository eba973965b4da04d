#include "Pelorin/model/document/DocumentModel.h"
#include "core/model/PDFInspection.h"

#include "Pelorin/model/document/PdfExport.h"
#include "Pelorin/model/shell/ExportFile.h"
#include "core/evidence/EvidenceHTML.h"
#include "core/evidence/StatementHTML.h"
#include "core/json/JsonText.h"

#include <QPointer>

namespace pelorin {

namespace {

// The plain-text export of a transcript: a header naming the exact source, then each page with
// the method that produced its text.
std::string transcriptText(const LocalTranscript& transcript) {
    std::string text = "Pelorin local text review\nSource SHA-256: " + transcript.sourceSHA256 +
                       "\nThis transcript is not a tagged PDF or a conformance result.\n\n";
    for (std::size_t i = 0; i < transcript.pages.size(); ++i) {
        const TranscriptPage& page = transcript.pages[i];
        text += (i ? "\n\n" : "") + std::string("PAGE ") + std::to_string(page.page) + " · " +
                page.method + "\n" + page.text;
    }
    return text;
}

// Writes `text` as UTF-8.
std::function<void()> writingText(std::filesystem::path destination,
                                  std::function<std::string()> text) {
    return [destination = std::move(destination), text = std::move(text)] {
        const std::string written = text();
        writeExportFile(destination, byteView(written));
    };
}

} // namespace

void DocumentModel::askDestination(const SavePanel& panel,
                                   std::function<void(std::filesystem::path)> chosen) {
    QPointer<DocumentModel> model(this);
    services_.panels.chooseSaveFile(panel,
                                    [model, chosen = std::move(chosen)](std::optional<QUrl> url) {
                                        if (model && url && url->isLocalFile())
                                            chosen(url->toLocalFile().toStdString());
                                    });
}

void DocumentModel::writeExport(std::function<void()> write, std::string savedNotice) {
    await(
        detached(services_.executor, std::move(write)), this,
        [this, savedNotice] { setNotice(savedNotice); },
        [this](std::exception_ptr failure) {
            try {
                std::rethrow_exception(std::move(failure));
            } catch (const std::exception& error) {
                setError(error.what());
            }
        });
}

void DocumentModel::exportPDF(bool original) {
    if (busy_ || !project_ || (!original && !project_->candidate))
        return;
    const LocalProject& project = *project_;
    PdfExport pdf{original ? project.original : *project.candidate,
                  original,
                  project.filename,
                  project.evidence ? std::optional(project.evidence->outputSHA256) : std::nullopt,
                  project.inspection->sha256,
                  project.original.view().size(),
                  std::nullopt};
    if (originalURL_)
        pdf.originalPath = originalURL_->toLocalFile().toStdString();
    const QString base = QString::fromStdString(std::filesystem::path(project.filename).stem());
    const SavePanel panel =
        original ? SavePanel{SaveFileType::pdf, base + "-original-copy.pdf", "Save original copy",
                             "Save a copy of the preserved original."}
                 : SavePanel{SaveFileType::pdf, base + "-repaired.pdf", "Export repaired PDF",
                             "This is the exact checked file. Automated checks do not establish "
                             "full accessibility; human review is still required."};
    askDestination(panel, [this, pdf](std::filesystem::path destination) {
        auto& files = services_.fileSystem;
        writeExport([pdf, destination, &files] { pdf.write(files, destination); },
                    pdf.original ? "Original copy saved."
                                 : "Repaired PDF exported. Save its report from File → Export "
                                   "report.");
    });
}

void DocumentModel::exportReport(bool json) {
    if (busy_ || !project_ || !project_->evidence)
        return;
    const ValidationEvidence evidence = *project_->evidence;
    const SavePanel panel{json ? SaveFileType::json : SaveFileType::html,
                          json ? "Accessibility report.json" : "Accessibility report.html",
                          "Export report",
                          {}};
    askDestination(panel, [this, json, evidence](std::filesystem::path destination) {
        // Whether working time may appear is the person's choice as it stands now.
        std::optional<ElapsedWorkReport> elapsed;
        if (project_ && project_->activeWork)
            elapsed = project_->activeWork->exportReport();
        writeExport(writingText(std::move(destination),
                                [json, evidence, elapsed] {
                                    return json ? json::encodeReport(evidence.forExport(elapsed))
                                                : EvidenceHTML::render(evidence, elapsed);
                                }),
                    "Accessibility report saved locally.");
    });
}

void DocumentModel::exportTranscript() {
    if (busy_ || !project_ || !project_->transcript)
        return;
    const std::string text = transcriptText(*project_->transcript);
    askDestination({SaveFileType::plainText, "Reviewed text.txt", "Export reviewed text", {}},
                   [this, text](std::filesystem::path destination) {
                       writeExport(writingText(std::move(destination), [text] { return text; }),
                                   "Reviewed text saved locally.");
                   });
}

void DocumentModel::exportStatement(const AccessibilityStatementDraft& draft) {
    if (!project_ || !project_->evidence)
        return;
    const ValidationEvidence evidence = *project_->evidence;
    askDestination(
        {SaveFileType::html, "Accessibility statement draft.html", "Export statement draft", {}},
        [this, draft, evidence](std::filesystem::path destination) {
            writeExport(
                writingText(std::move(destination),
                            [draft, evidence] { return StatementHTML::render(draft, evidence); }),
                "Statement draft saved locally.");
        });
}

} // namespace pelorin
