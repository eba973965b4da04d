#pragma once

#include "Pelorin/model/agent/AgentPanels.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

namespace pelorin {

// The agent bridge's folder and configuration panels as file dialogs: window-modal sheets of the
// main window, opened without a nested event loop. Defined here, for the one program that shows
// them.
class AgentFileDialogs final : public AgentPanels {
public:
    // The window the panels belong to; until it is set they open as windows of their own.
    void setWindow(QWidget* window) { window_ = window; }

    void chooseFolder(const QString& message, Chosen chosen) override;
    void chooseConfigurationFile(const QString& proposedName, const QString& message,
                                 Chosen chosen) override;

private:
    // A window-modal file dialog that deletes itself and hands its local answer to `chosen`.
    QFileDialog* sheet(const QString& message, const QString& identifier, Chosen chosen) const;

    QPointer<QWidget> window_;
};

inline QFileDialog* AgentFileDialogs::sheet(const QString& message, const QString& identifier,
                                            Chosen chosen) const {
    auto* dialog = new QFileDialog(window_, message);
    dialog->setObjectName(identifier);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The file dialog has no message line; assistive technology reads the description.
    dialog->setAccessibleDescription(message);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
            const QList<QUrl> urls = dialog->selectedUrls();
            if (result == QDialog::Accepted && !urls.isEmpty() && urls.first().isLocalFile())
                chosen(std::filesystem::path(urls.first().toLocalFile().toStdString()));
            else
                chosen(std::nullopt);
        });
    return dialog;
}

inline void AgentFileDialogs::chooseFolder(const QString& message, Chosen chosen) {
    QFileDialog* dialog = sheet(message, QStringLiteral("panel.agent-folder"), std::move(chosen));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Allow this folder"));
    dialog->open();
}

inline void AgentFileDialogs::chooseConfigurationFile(const QString& proposedName,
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
