#pragma once

#include "Pelorin/model/shell/FilePanels.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

namespace pelorin {

// The document model's open and save panels as file dialogs, each a window-modal sheet of the
// main window opened without a nested event loop.
class FileDialogPanels final : public FilePanels {
public:
    // The window the panels belong to; until it is set they open as windows of their own.
    void setWindow(QWidget* window) { window_ = window; }

    void chooseOpenPdf(const QString& message, Chosen chosen) override;
    void chooseOpenBackup(Chosen chosen) override;
    void chooseOpenPdfs(ChosenFiles chosen) override;
    void chooseOpenJson(const QString& title, Chosen chosen) override;
    void chooseFolder(const QString& message, const QString& prompt, Chosen chosen) override;
    void chooseSaveFile(const SavePanel& panel, Chosen chosen) override;

private:
    // A window-modal file dialog that deletes itself and hands its answer to `chosen`.
    QFileDialog* sheet(const QString& title, const QString& identifier, Chosen chosen) const;
    // The same for a dialog whose answer is every selected file.
    QFileDialog* sheet(const QString& title, const QString& identifier, ChosenFiles chosen) const;

    QPointer<QWidget> window_;
};

} // namespace pelorin
