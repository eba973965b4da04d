#include "Pelorin/ui/FileDialogPanels.h"

#include <QFileDialog>

namespace pelorin {

void FileDialogPanels::chooseOpenPdf(const QString& message, Chosen chosen) {
    auto* dialog = new QFileDialog(window_, message);
    dialog->setObjectName(QStringLiteral("panel.open"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("PDF documents (*.pdf *.PDF)"));
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, chosen = std::move(chosen)](int result) {
                         const QList<QUrl> urls = dialog->selectedUrls();
                         if (result == QDialog::Accepted && !urls.isEmpty())
                             chosen(urls.first());
                         else
                             chosen(std::nullopt);
                     });
    dialog->open();
}

} // namespace pelorin
