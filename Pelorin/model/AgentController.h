#pragma once

#include "Pelorin/model/DocumentModel.h"

#include <QObject>
#include <QPointer>

namespace pelorin {

// The application's end of the agent bridge: whether an agent may edit the open document, whether
// its replies may carry document content, and the agent controls sheet. One per process; it
// reaches the document through the one document model, which it does not own.
class AgentController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool allowContent READ allowContent WRITE setAllowContent NOTIFY allowContentChanged)
    Q_PROPERTY(bool showControls READ showControls WRITE setShowControls NOTIFY showControlsChanged)

public:
    explicit AgentController(QObject* parent = nullptr) : QObject(parent) {}

    // The document model the agent tools work on; the main window sets it each time it shows
    // its content. Held weakly: it reads as null once the model is gone.
    DocumentModel* editor() const { return editor_; }
    void setEditor(DocumentModel* editor) { editor_ = editor; }

    bool enabled() const { return enabled_; }
    bool allowContent() const { return allowContent_; }
    bool showControls() const { return showControls_; }

    // Switches agent control on or off, here and in the document model's gates. Switching it off
    // also stops sharing document content with the agent.
    void setEnabled(bool value);
    void setAllowContent(bool value);
    void setShowControls(bool value);

signals:
    void enabledChanged();
    void allowContentChanged();
    void showControlsChanged();

private:
    void publish(bool& field, bool value, void (AgentController::*changed)());

    QPointer<DocumentModel> editor_;
    bool enabled_ = false;
    bool allowContent_ = false;
    bool showControls_ = false;
};

} // namespace pelorin
