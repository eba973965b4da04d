#include "Pelorin/ui/AgentFileDialogs.h"

#include <QFileDialog>

namespace pelorin {

QFileDialog* AgentFileDialogs::sheet(const QString& message, const QString& identifier,
                                     Chosen chosen) const {
    auto* dialog = new QFileDialog(window_, message);
    dialog->setObjectName(identifier);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The file dialog has no message line; assistive technology reads the description.
    dialog->setAccessibleDescription(message);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, chosen = std::move(chosen)](int result) {
                         const QList<QUrl> urls = dialog->selectedUrls();
                         if (result == QDialog::Accepted && !urls.isEmpty() &&
                             urls.first().isLocalFile())
                             chosen(std::filesystem::path(
                                 urls.first().toLocalFile().toStdString()));
                         else
                             chosen(std::nullopt);
                     });
    return dialog;
}

void AgentFileDialogs::chooseFolder(const QString& message, Chosen chosen) {
    QFileDialog* dialog = sheet(message, QStringLiteral("panel.agent-folder"), std::move(chosen));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Allow this folder"));
    dialog->open();
}

void AgentFileDialogs::chooseConfigurationFile(const QString& proposedName,
                                               const QString& message, Chosen chosen) {
    QFileDialog* dialog =
        sheet(message, QStringLiteral("panel.agent-configuration"), std::move(chosen));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The file is created exclusively: an existing one is refused when it is written, never
    // replaced, so the dialog does not offer to replace it.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->selectFile(proposedName);
    dialog->open();
}

} // namespace pelorin
