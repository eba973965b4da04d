#pragma once

#include <QFrame>

#include <optional>
#include <string>

class QLabel;
class QToolButton;

namespace pelorin {

class Announcer;
class DocumentModel;
class StatusPill;

// The strip above the canvas while the guided fix queue is active: the position in the queue,
// the current issue's state and explanation, and the queue's four commands (previous, open the
// tool, next, close). It keeps no state of its own: every redraw reads the queue from the
// document model through `FixQueueBarState`, and each command calls the model. A change of the
// current issue while the bar is shown is announced.
class FixQueueBar final : public QFrame {
    Q_OBJECT

public:
    static constexpr int height = 116;

    FixQueueBar(DocumentModel& editor, Announcer& announcer, QWidget* parent = nullptr);

private:
    QWidget* makeCommands();
    QWidget* makeDetails();
    // Redraws once after the model's current batch of changes, as one step changes several
    // properties in a row.
    void scheduleRefresh();
    void refresh();
    void openTool();

    DocumentModel& editor_;
    Announcer& announcer_;
    bool refreshPending_ = false;
    // The queue as last drawn: whether it was active, and its current issue id.
    bool drawnActive_ = false;
    std::optional<std::string> drawnID_;

    QLabel* heading_ = nullptr;
    StatusPill* chip_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* openTool_ = nullptr;
    QToolButton* next_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* detail_ = nullptr;
    QLabel* remark_ = nullptr;
};

} // namespace pelorin
