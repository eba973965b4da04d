#pragma once

#include <QFrame>

#include <optional>
#include <string>

class QGridLayout;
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
// current issue while the bar is shown is announced. Where the heading and the commands do not
// fit side by side, the three steps move to a row of their own under the heading, so that the bar
// never needs more width than the window gives it.
class FixQueueBar final : public QFrame {
    Q_OBJECT

public:
    static constexpr int height = 116;

    FixQueueBar(DocumentModel& editor, Announcer& announcer, QWidget* parent = nullptr);

    // Whether the commands share the heading's row.
    bool commandsBesideHeading() const { return besideHeading_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int sideMargin = 14;
    static constexpr int commandSpacing = 8;

    // Places the commands beside the heading where both fit in the bar's width, else below it.
    void arrangeCommands();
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

    QGridLayout* commandRows_ = nullptr;
    QWidget* titles_ = nullptr;
    QWidget* commands_ = nullptr; // previous, open tool, next
    QToolButton* close_ = nullptr;
    bool besideHeading_ = true;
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
