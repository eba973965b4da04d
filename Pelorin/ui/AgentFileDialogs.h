#pragma once

#include "Pelorin/model/AgentPanels.h"

#include <QPointer>
#include <QWidget>

class QFileDialog;

namespace pelorin {

// The agent bridge's folder and configuration panels as file dialogs: window-modal sheets of the
// main window, opened without a nested event loop.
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

} // namespace pelorin
