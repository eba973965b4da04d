#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace pelorin {

class Announcer;
class AnnouncingLabel;
class DocumentModel;
class FilePanels;
struct DiagnosticsReport;
struct DiagnosticsSources;

// Shows the diagnostics report for the person to read and saves exactly that text where they
// choose, in one piece; nothing is sent anywhere. A failed write keeps the sheet open with the
// failure in its footer, announced.
class DiagnosticsSheet final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* proposedName = "Pelorin-diagnostics.txt";
    static constexpr const char* savedNotice = "Diagnostics saved. Nothing was sent.";

    DiagnosticsSheet(DocumentModel& editor, FilePanels& panels, const DiagnosticsSources& sources,
                     Announcer& announcer, std::function<void()> close, QWidget* parent = nullptr);

    // The report as it stands now: this computer, the open document's inspection, the log's
    // messages scrubbed of the document's strings and the crash report names.
    static DiagnosticsReport currentReport(const DocumentModel& editor,
                                           const DiagnosticsSources& sources);

    // The text shown, which is the text saved.
    const QString& report() const { return report_; }
    QLabel* preview() const { return preview_; }
    AnnouncingLabel* error() const { return error_; }
    QPushButton* saveButton() const { return save_; }

    // Asks where to keep the report and writes it there.
    void save();

private:
    void write(const QUrl& destination);

    DocumentModel& editor_;
    FilePanels& panels_;
    std::function<void()> close_;
    QString report_;
    QLabel* preview_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace pelorin
