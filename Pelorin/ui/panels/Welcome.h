#pragma once

#include "Pelorin/ui/widgets/AppMotion.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace pelorin {

class AgentController;
class DocumentModel;

// What the main window shows while no project is open: the brand beside a start card with the
// ways into work (open a PDF, open a saved project, review the typed edits an interrupted session
// kept), the running stage and the latest notice. The ways in are closed while the model is busy
// or an agent is in control. On its first showing it fades in and rises into place, at once when
// motion is reduced.
class Welcome final : public QWidget {
    Q_OBJECT

public:
    static constexpr int rise = 8;

    Welcome(DocumentModel& editor, AgentController& agents, ReducedMotion reducedMotion,
            QWidget* parent = nullptr);

    // Whether the screen has been shown once; its entrance has then started.
    bool entered() const { return entered_; }
    // How far below its place the two columns stand now, in points.
    int offset() const { return offset_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeBrand();
    QWidget* makeStart();
    QWidget* makeCard();
    QWidget* makeProgress();
    void setOffset(int offset);
    void refreshButtons();
    void refreshProgress();
    void refreshNotice();

    DocumentModel& editor_;
    AgentController& agents_;
    ReducedMotion reducedMotion_;
    bool entered_ = false;
    int offset_ = rise;
    QWidget* row_ = nullptr;
    QVBoxLayout* place_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* projects_ = nullptr;
    QPushButton* recovery_ = nullptr;
    QWidget* progress_ = nullptr;
    QLabel* stage_ = nullptr;
    QLabel* notice_ = nullptr;
};

} // namespace pelorin
