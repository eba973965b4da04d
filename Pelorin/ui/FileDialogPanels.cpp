/*
 * Opens window-modal file dialogs and hands the outcome to a callback instead of returning it.
 * Each choose method gets a dialog from sheet, which wires up the callback and the clean-up, then
 * sets the mode and the filter and calls open, which returns at once. The callback later receives
 * the first chosen URL, or nullopt when the dialog ends without one.
 */
#include "Pelorin/ui/FileDialogPanels.h"

#include <QFileDialog>

namespace pelorin {

namespace {

constexpr const char* backupFilter = "Encrypted project backup (*.plrproject)";

// The name filter and the suffix added to a name typed without one.
std::pair<QString, QString> filterOf(SaveFileType type) {
    switch (type) {
    case SaveFileType::pdf:
        return {QStringLiteral("PDF documents (*.pdf)"), QStringLiteral("pdf")};
    case SaveFileType::json:
        return {QStringLiteral("JSON files (*.json)"), QStringLiteral("json")};
    case SaveFileType::html:
        return {QStringLiteral("HTML pages (*.html *.htm)"), QStringLiteral("html")};
    case SaveFileType::plainText:
        return {QStringLiteral("Plain text (*.txt)"), QStringLiteral("txt")};
    case SaveFileType::portableBackup:
        return {QString::fromLatin1(backupFilter), QStringLiteral("plrproject")};
    }
    // Reached only by a value outside the cases above; filter and suffix are then both empty.
    return {};
}

} // namespace

QFileDialog* FileDialogPanels::sheet(const QString& title, const QString& identifier,
                                     Chosen chosen) const {
    auto* dialog = new QFileDialog(window_, title);
    dialog->setObjectName(identifier);
    // The choose methods return while the dialog is still open and keep no pointer to it, so it
    // deletes itself on closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The finished signal comes after accepting and after cancelling alike, so a caller waiting
    // for an answer hears about both.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, chosen = std::move(chosen)](int result) {
                         const QList<QUrl> urls = dialog->selectedUrls();
                         // An accepted dialog without a selection counts as cancelled, which also
                         // keeps first() from running on an empty list.
                         if (result == QDialog::Accepted && !urls.isEmpty())
                             chosen(urls.first());
                         else
                             chosen(std::nullopt);
                     });
    return dialog;
}

void FileDialogPanels::chooseOpenPdf(const QString& message, Chosen chosen) {
    QFileDialog* dialog = sheet(message, QStringLiteral("panel.open"), std::move(chosen));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("PDF documents (*.pdf *.PDF)"));
    dialog->open();
}

void FileDialogPanels::chooseOpenBackup(Chosen chosen) {
    QFileDialog* dialog =
        sheet(QStringLiteral("Restore backup"), QStringLiteral("panel.open"), std::move(chosen));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QString::fromLatin1(backupFilter));
    dialog->open();
}

void FileDialogPanels::chooseSaveFile(const SavePanel& panel, Chosen chosen) {
    QFileDialog* dialog = sheet(panel.title, QStringLiteral("panel.save"), std::move(chosen));
    // The file dialog has no message line; assistive technology reads the description.
    dialog->setAccessibleDescription(panel.message);
    dialog->setToolTip(panel.message);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // For json this gives "JSON files (*.json)" and "json", so a typed name "report" comes back as
    // "report.json".
    const auto [filter, suffix] = filterOf(panel.type);
    dialog->setNameFilter(filter);
    dialog->setDefaultSuffix(suffix);
    dialog->selectFile(panel.proposedName);
    dialog->open();
}

} // namespace pelorin
