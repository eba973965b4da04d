/*
 * Shows a diagnostics report in full and saves exactly that text where the person chooses. The
 * report is gathered once, when the sheet is made, and kept as a string that serves both the
 * preview and the file. Saving runs from save(), which asks for a destination, to write(), which
 * closes the sheet on success and stays open with an error message on failure.
 */
#include "Pelorin/ui/settings/DiagnosticsSheet.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/shell/FilePanels.h"
#include "Pelorin/ui/settings/DiagnosticsSources.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/Divider.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "core/diagnostics/CrashReportNames.h"
#include "core/diagnostics/DiagnosticsReport.h"
#include "core/model/EngineVersion.h"
#include "core/model/PDFInspection.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelorin {

DiagnosticsSheet::DiagnosticsSheet(DocumentModel& editor, FilePanels& panels,
                                   const DiagnosticsSources& sources, Announcer& announcer,
                                   std::function<void()> close, QWidget* parent)
    : QWidget(parent), editor_(editor), panels_(panels), close_(std::move(close)),
      report_(QString::fromStdString(currentReport(editor_, sources).text())) {
    setObjectName(QStringLiteral("diagnostics"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Passes the member close_, since the close parameter has already been moved from.
    column->addWidget(new SheetHeader(tr("Save diagnostics"),
                                      tr("Read this first. Nothing is sent; it stays where you "
                                         "save it."),
                                      QStringLiteral("utilities-system-monitor"), close_, this));
    column->addWidget(divider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setAccessibleName(tr("Diagnostics preview"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    preview_ = new QLabel(report_);
    preview_->setObjectName(QStringLiteral("diagnostics.preview"));
    // Report text that looks like markup is shown literally; with automatic detection the label
    // could render it, and the preview would differ from the saved file.
    preview_->setTextFormat(Qt::PlainText);
    preview_->setWordWrap(true);
    preview_->setFont(TextStyle::caption(QFontDatabase::systemFont(QFontDatabase::FixedFont)));
    preview_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    preview_->setContentsMargins(16, 16, 16, 16);
    scroll->setWidget(preview_);
    column->addWidget(scroll, 1);
    column->addWidget(divider(this));

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 14, 14, 14);
    error_ = new AnnouncingLabel(announcer, footer);
    error_->setObjectName(QStringLiteral("diagnostics.error"));
    error_->setWordWrap(true);
    tintDanger(*error_, palette());
    row->addWidget(error_, 1);
    save_ = new QPushButton(tr("Save…"), footer);
    save_->setObjectName(QStringLiteral("diagnostics.save"));
    AccentStyle::apply(*save_);
    row->addWidget(save_);
    column->addWidget(footer);
    connect(save_, &QPushButton::clicked, this, &DiagnosticsSheet::save);
}

// Collects the environment, engine, validator, log messages, crash report names and document
// strings into one report. With no project open, the engine entry is a sentence saying when it
// will be recorded.
DiagnosticsReport DiagnosticsSheet::currentReport(const DocumentModel& editor,
                                                  const DiagnosticsSources& sources) {
    const std::optional<LocalProject>& project = editor.project();
    const std::string engine = project ? engineName(project->inspection->engineVersion)
                                       : std::string("Recorded after a document is inspected");
    // The messages and the omitted count are taken from one snapshot, so they describe the same
    // moment of the log.
    const DiagnosticsLog::Snapshot log = sources.log.snapshot();
    CrashReportNames::Listing crashes = CrashReportNames::list(sources.crashFolder);
    return DiagnosticsReport::make(
        DiagnosticsEnvironment::current(sources.appVersion, sources.systemRoot), engine,
        sources.validatorName(), log.messages, log.omitted, std::move(crashes.names),
        crashes.readable, editor.diagnosticsDocumentStrings(), sources.clock.now());
}

void DiagnosticsSheet::save() {
    const SavePanel panel{SaveFileType::plainText, QString::fromLatin1(proposedName),
                          tr("Save diagnostics"),
                          tr("Choose where to keep this file. It is not sent anywhere.")};
    // The panel's answer may come after the sheet is gone; the QPointer is null by then and the
    // answer is dropped. A panel that returns no destination changes nothing.
    QPointer<DiagnosticsSheet> sheet(this);
    panels_.chooseSaveFile(panel, [sheet](std::optional<QUrl> destination) {
        if (sheet && destination)
            sheet->write(*destination);
    });
}

void DiagnosticsSheet::write(const QUrl& destination) {
    // The whole report reaches the destination or nothing does.
    QSaveFile file(destination.toLocalFile());
    // The size compared below is that of the UTF-8 bytes, which is larger than the number of
    // characters when the report has non-ASCII text.
    const QByteArray bytes = report_.toUtf8();
    // The steps run in order and stop at the first failure. QSaveFile writes to a temporary file,
    // and only commit() puts it in place of the destination, so a short write, which skips
    // commit(), leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error_->setMessage(file.errorString());
        return;
    }
    editor_.setNotice(savedNotice);
    // Last, because the owner's callback may take the sheet down; the notice is set on the
    // document's model, where it outlasts the sheet.
    close_();
}

} // namespace pelorin
