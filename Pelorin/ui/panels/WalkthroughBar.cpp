/*
 * Shows the current step of the guided first document and turns the bar's buttons into calls on
 * the document model. Signals from the model reach `refresh` through `scheduleRefresh`, which
 * folds a burst of them into one queued redraw that reads a new `WalkthroughBarState`. The buttons
 * don't touch the widgets: they change the model, and the view follows from its signals. A project
 * change is first compared by id, since it may end the walkthrough before the redraw reads the
 * step.
 */
#include "Pelorin/ui/panels/WalkthroughBar.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/panels/WalkthroughBarState.h"
#include "Pelorin/ui/panels/BarParts.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace pelorin {

namespace {

constexpr int barVerticalMargin = 6;

// No project gives nullopt, so opening the first project and closing the last one also count as a
// change of identity.
std::optional<std::string> identityOf(const std::optional<LocalProject>& project) {
    return project ? std::optional(project->id.text()) : std::nullopt;
}

} // namespace

WalkthroughBar::WalkthroughBar(DocumentModel& editor, Announcer& announcer, QWidget* parent)
    : QFrame(parent), editor_(editor), announcer_(announcer) {
    setObjectName(QStringLiteral("walkthrough.bar"));
    setAccessibleName(tr("Guided first document"));
    // 56 for the content plus 6 above and 6 below: the bar is 68 high at any step.
    setFixedHeight(contentHeight + 2 * barVerticalMargin);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, barVerticalMargin, 14, barVerticalMargin);
    column->setSpacing(2);
    column->addWidget(makeCommands());
    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("walkthrough.detail"));
    detail_->setTextFormat(Qt::PlainText);
    detail_->setWordWrap(true);
    detail_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TextStyle::secondaryCaption(*detail_);
    // Room for two lines, always, so the bar keeps its height from step to step.
    detail_->setFixedHeight(2 * detail_->fontMetrics().lineSpacing());
    column->addWidget(detail_);

    // One loop can hold these signals because they share a signature; a signal with other
    // parameters needs its own connect.
    for (auto changed : {&DocumentModel::walkthroughStepChanged, &DocumentModel::busyChanged,
                         &DocumentModel::agentControlEnabledChanged})
        connect(&editor_, changed, this, &WalkthroughBar::scheduleRefresh);
    // `followProject` runs at once and the redraw is queued, so the redraw sees the step after it
    // may have been cleared.
    connect(&editor_, &DocumentModel::projectChanged, this, [this] {
        followProject();
        scheduleRefresh();
    });
    // Without this first id, the next signal about the project already open would look like a
    // change of project.
    seenProject_ = identityOf(editor_.project());
    refresh();
}

// Has to run before the first `refresh`, which writes to the widgets made here. The action and
// forward buttons start without text because theirs depends on the step.
QWidget* WalkthroughBar::makeCommands() {
    auto* commands = new QWidget(this);
    auto* row = new QHBoxLayout(commands);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    heading_ = new HeadingLabel(QString(), commands);
    heading_->setObjectName(QStringLiteral("walkthrough.heading"));
    heading_->setFont(TextStyle::headline(heading_->font()));
    row->addWidget(heading_);
    row->addStretch(1);

    const QFont commandFont = TextStyle::callout(commands->font());
    action_ = BarParts::command(QString(), "walkthrough.action", commandFont, commands);
    connect(action_, &QToolButton::clicked, this, &WalkthroughBar::perform);
    row->addWidget(action_);
    back_ = BarParts::command(tr("Back"), "walkthrough.back", commandFont, commands);
    // Ctrl+Alt+arrows switch workspaces on common desktops, so the step keys take Shift too.
    back_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Left));
    connect(back_, &QToolButton::clicked, this, &WalkthroughBar::back);
    row->addWidget(back_);
    forward_ = BarParts::command(QString(), "walkthrough.next", commandFont, commands);
    connect(forward_, &QToolButton::clicked, this, &WalkthroughBar::forward);
    row->addWidget(forward_);
    skip_ = BarParts::command(tr("Skip"), "walkthrough.skip", commandFont, commands);
    // An empty step means that no walkthrough runs; `followProject` ends it the same way.
    connect(skip_, &QToolButton::clicked, this,
            [this] { editor_.setWalkthroughStep(std::nullopt); });
    row->addWidget(skip_);
    return commands;
}

void WalkthroughBar::scheduleRefresh() {
    // The first call finds false and queues a redraw; later ones find true and return. Three
    // signals in one pass of the event loop cost one redraw.
    if (std::exchange(refreshPending_, true))
        return;
    QMetaObject::invokeMethod(this, &WalkthroughBar::refresh, Qt::QueuedConnection);
}

void WalkthroughBar::refresh() {
    // Cleared before the model is read, so a signal raised during the redraw queues another
    // instead of being dropped.
    refreshPending_ = false;
    const WalkthroughBarState state = WalkthroughBarState::of(editor_);
    heading_->setText(QString::fromStdString(state.heading));
    action_->setText(QString::fromStdString(state.step.button));
    action_->setEnabled(state.actionEnabled);
    back_->setEnabled(state.backEnabled);
    forward_->setText(QString::fromStdString(state.forwardTitle));
    // The shortcut goes with the text, which setText on a tool button would clear.
    forward_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Right));
    skip_->setVisible(state.skipShown);
    const QString detail = QString::fromStdString(state.step.detail);
    detail_->setText(detail);
    detail_->setToolTip(detail);

    // A redraw for the same step, say after a busy change, must not pull the keyboard focus away
    // from where the person is working.
    const std::optional<std::int64_t> step = editor_.walkthroughStep();
    if (step && step != drawnStep_) {
        if (const std::optional<std::string> spoken = state.announcement(drawnStep_.has_value())) {
            // Keyboard focus moves to the step's heading, and the screen reader with it; the
            // heading is no Tab stop, so Tab goes on to the step's commands.
            heading_->setFocus(Qt::OtherFocusReason);
            announcer_.announce(QString::fromStdString(*spoken));
        }
    }
    // Stored even when nothing was announced. Once a redraw has seen the walkthrough end this is
    // empty, so starting again at the same step counts as a new step.
    drawnStep_ = step;
}

void WalkthroughBar::followProject() {
    const std::optional<LocalProject>& project = editor_.project();
    std::optional<std::string> identity = identityOf(project);
    // Stores the new id and compares the one it replaces. Changes within the same project stop
    // here and leave the walkthrough alone.
    if (std::exchange(seenProject_, identity) == identity)
        return;
    if (editor_.walkthroughStep() && !WalkthroughBarState::keepsRunning(project))
        editor_.setWalkthroughStep(std::nullopt);
}

void WalkthroughBar::perform() {
    // The conditions may have changed since the bar was drawn.
    const WalkthroughBarState state = WalkthroughBarState::of(editor_);
    if (state.actionEnabled)
        WalkthroughBarState::perform(state.step.action, editor_);
}

void WalkthroughBar::back() {
    // The button's enabled state is the one the last `refresh` set.
    if (back_->isEnabled())
        editor_.setWalkthroughStep(WalkthroughBarState::back(editor_.walkthroughStep()));
}

void WalkthroughBar::forward() {
    // The target comes from the model's step, not from `drawnStep_`, which lags behind until the
    // queued redraw has run.
    editor_.setWalkthroughStep(WalkthroughBarState::forward(editor_.walkthroughStep()));
}

} // namespace pelorin
