#pragma once

#include <QFrame>

#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QToolButton;

namespace pelorin {

class Announcer;
class DocumentModel;
class HeadingLabel;

// The bar above the canvas while the guided first document runs: the step's heading and
// explanation, its action and the commands Back, Next (Finish on the last step) and Skip. It
// keeps no state of its own: every redraw reads `WalkthroughBarState` from the document model,
// and each command calls the model. A change of step while the bar is shown moves keyboard focus,
// and the screen reader with it, to the heading and announces the step; another document ends
// the walkthrough.
class WalkthroughBar final : public QFrame {
    Q_OBJECT

public:
    // The height of the bar's content, without its margins.
    static constexpr int contentHeight = 56;

    WalkthroughBar(DocumentModel& editor, Announcer& announcer, QWidget* parent = nullptr);

private:
    QWidget* makeCommands();
    void scheduleRefresh();
    void refresh();
    // Ends the walkthrough when the open project changed to one that is not the sample.
    void followProject();
    void perform();
    void back();
    void forward();

    DocumentModel& editor_;
    Announcer& announcer_;
    bool refreshPending_ = false;
    // The step as last drawn, and the open project's identity (its id as text) as last seen.
    std::optional<std::int64_t> drawnStep_;
    std::optional<std::string> seenProject_;

    HeadingLabel* heading_ = nullptr;
    QToolButton* action_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QToolButton* skip_ = nullptr;
    QLabel* detail_ = nullptr;
};

} // namespace pelorin
