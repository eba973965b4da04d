#include "Pelorin/ui/shell/AlertPresenter.h"

#include "Pelorin/model/document/DocumentModel.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace pelorin {

namespace {

// The width of the alerts' message, in average characters.
constexpr int sentenceWidth = 60;

} // namespace

AlertPresenter::AlertPresenter(DocumentModel& editor, Topmost topmost, QObject* parent)
    : QObject(parent), editor_(editor), topmost_(std::move(topmost)) {
    connect(&editor_, &DocumentModel::errorChanged, this, &AlertPresenter::showError);
    connect(&editor_, &DocumentModel::pdfaWarningChanged, this, &AlertPresenter::showPdfaWarning);
    showError();
    showPdfaWarning();
}

QString AlertPresenter::pdfaMessage(const PdfaWarning& warning) {
    const QString label = QString::fromStdString(warning.label);
    QStringList risks;
    for (const std::string& risk : warning.risks)
        risks.append(QString::fromStdString(risk));
    return tr("This PDF claims ") + label + QStringLiteral(". ") + risks.join(QLatin1Char(' ')) +
           tr(" The new file is checked against ") + label +
           tr(" and the result is stated in the report. Your original is unchanged.");
}

QMessageBox* AlertPresenter::alert(const QString& title, const QString& message) {
    auto* box = new QMessageBox(topmost_());
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(message);
    // Room for a sentence on a line or two: left to itself, the box takes the width of its short
    // title and wraps every sentence to a narrow column.
    if (auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        text->setMinimumWidth(text->fontMetrics().averageCharWidth() * sentenceWidth);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A sheet that closes takes its alerts with it; what they showed then reappears over the
    // window below. An alert that was answered has cleared its value and stays closed.
    connect(box, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            showError();
            showPdfaWarning();
        });
    });
    return box;
}

void AlertPresenter::showError() {
    const std::optional<std::string>& error = editor_.error();
    if (!error) {
        if (error_)
            error_->done(QMessageBox::Cancel);
        return;
    }
    const QString message = QString::fromStdString(*error);
    if (error_) {
        error_->setInformativeText(message);
        return;
    }
    // A sheet that shows the document's errors in an alert of its own takes this one's place;
    // what it leaves unanswered reappears over the window below once it has closed.
    if (QWidget* sheet = topmost_(); sheet && sheet->property("showsDocumentErrors").toBool()) {
        connect(sheet, &QObject::destroyed, this,
                [this] { QTimer::singleShot(0, this, &AlertPresenter::showError); });
        return;
    }
    error_ = alert(QStringLiteral("Pelorin"), message);
    error_->setObjectName(QStringLiteral("alert.error"));
    error_->setIcon(QMessageBox::Warning);
    QPushButton* ok = error_->addButton(tr("OK"), QMessageBox::RejectRole);
    error_->setDefaultButton(ok);
    error_->setEscapeButton(ok);
    connect(error_, &QMessageBox::finished, this, [this] {
        error_ = nullptr;
        editor_.setError(std::nullopt);
    });
    error_->open();
}

void AlertPresenter::showPdfaWarning() {
    const std::optional<PdfaWarning>& warning = editor_.pdfaWarning();
    if (!warning) {
        if (pdfa_)
            pdfa_->done(QMessageBox::Cancel);
        return;
    }
    if (pdfa_) {
        pdfa_->setInformativeText(pdfaMessage(*warning));
        return;
    }
    pdfa_ = alert(tr("Repairs may invalidate the PDF/A claim"), pdfaMessage(*warning));
    pdfa_->setObjectName(QStringLiteral("alert.pdfa"));
    pdfa_->setIcon(QMessageBox::Warning);
    QPushButton* repair = pdfa_->addButton(tr("Repair and validate"), QMessageBox::AcceptRole);
    QPushButton* cancel = pdfa_->addButton(tr("Cancel"), QMessageBox::RejectRole);
    pdfa_->setDefaultButton(repair);
    pdfa_->setEscapeButton(cancel);
    connect(pdfa_, &QMessageBox::finished, this, [this, repair, box = pdfa_] {
        pdfa_ = nullptr;
        if (box && box->clickedButton() == repair)
            editor_.continueAfterPDFAWarning();
        else
            editor_.setPdfaWarning(std::nullopt);
    });
    pdfa_->open();
}

} // namespace pelorin
