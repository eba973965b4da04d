#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include <QMessageBox>
class QWidget;

namespace pelorin {

class DocumentModel;
struct PdfaWarning;

// Shows the open document's two alerts over the topmost window: its error, and the warning that
// repairs may invalidate its PDF/A claim. Every way of closing an alert clears what it showed.
class AlertPresenter final : public QObject {
    Q_OBJECT

public:
    // The window an alert opens over: the open sheet, else the main window.
    using Topmost = std::function<QWidget*()>;

    AlertPresenter(DocumentModel& editor, Topmost topmost, QObject* parent = nullptr);

    static QString pdfaMessage(const PdfaWarning& warning);

    QMessageBox* errorAlert() const { return error_; }
    QMessageBox* pdfaAlert() const { return pdfa_; }

private:
    void showError();
    void showPdfaWarning();
    QMessageBox* alert(const QString& title, const QString& message);

    DocumentModel& editor_;
    Topmost topmost_;
    QPointer<QMessageBox> error_;
    QPointer<QMessageBox> pdfa_;
};

} // namespace pelorin
