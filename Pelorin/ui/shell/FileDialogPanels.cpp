#include "Pelorin/ui/shell/FileDialogPanels.h"

#include <QFileDialog>

namespace pelorin {

namespace {

constexpr const char* backupFilter = "Encrypted project backup (*.plrproject)";
constexpr const char* pdfFilter = "PDF documents (*.pdf *.PDF)";
constexpr const char* jsonFilter = "JSON files (*.json)";

// The name filter and the suffix added to a name typed without one.
std::pair<QString, QString> filterOf(SaveFileType type) {
    switch (type) {
    case SaveFileType::pdf:
        return {QStringLiteral("PDF documents (*.pdf)"), QStringLiteral("pdf")};
    case SaveFileType::json:
        return {QString::fromLatin1(jsonFilter), QStringLiteral("json")};
    case SaveFileType::html:
        return {QStringLiteral("HTML pages (*.html *.htm)"), QStringLiteral("html")};
    case SaveFileType::plainText:
        return {QStringLiteral("Plain text (*.txt)"), QStringLiteral("txt")};
    case SaveFileType::portableBackup:
        return {QString::fromLatin1(backupFilter), QStringLiteral("plrproject")};
    case SaveFileType::csv:
        return {QStringLiteral("Comma-separated values (*.csv)"), QStringLiteral("csv")};
    }
    return {};
}

} // namespace

QFileDialog* FileDialogPanels::sheet(const QString& title, const QString& identifier,
                                     ChosenFiles chosen) const {
    auto* dialog = new QFileDialog(window_, title);
    dialog->setObjectName(identifier);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
            chosen(result == QDialog::Accepted ? dialog->selectedUrls() : QList<QUrl>());
        });
    return dialog;
}

QFileDialog* FileDialogPanels::sheet(const QString& title, const QString& identifier,
                                     Chosen chosen) const {
    return sheet(title, identifier, [chosen = std::move(chosen)](const QList<QUrl>& urls) {
        chosen(urls.isEmpty() ? std::nullopt : std::optional(urls.first()));
    });
}

void FileDialogPanels::chooseOpenPdf(const QString& message, Chosen chosen) {
    QFileDialog* dialog = sheet(message, QStringLiteral("panel.open"), std::move(chosen));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QString::fromLatin1(pdfFilter));
    dialog->open();
}

void FileDialogPanels::chooseOpenPdfs(ChosenFiles chosen) {
    QFileDialog* dialog =
        sheet(QStringLiteral("Choose PDFs"), QStringLiteral("panel.open"), std::move(chosen));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilter(QString::fromLatin1(pdfFilter));
    dialog->open();
}

void FileDialogPanels::chooseOpenJson(const QString& title, Chosen chosen) {
    QFileDialog* dialog = sheet(title, QStringLiteral("panel.open"), std::move(chosen));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QString::fromLatin1(jsonFilter));
    dialog->open();
}

void FileDialogPanels::chooseFolder(const QString& message, const QString& prompt, Chosen chosen) {
    QFileDialog* dialog = sheet(message, QStringLiteral("panel.folder"), std::move(chosen));
    dialog->setAccessibleDescription(message);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, prompt);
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
    const auto [filter, suffix] = filterOf(panel.type);
    dialog->setNameFilter(filter);
    dialog->setDefaultSuffix(suffix);
    dialog->selectFile(panel.proposedName);
    dialog->open();
}

} // namespace pelorin
