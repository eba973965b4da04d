#include "Pelorin/ui/panels/FixQueueBar.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/panels/FixQueueBarState.h"
#include "Pelorin/ui/panels/BarParts.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/StatusPill.h"
#include "Pelorin/ui/widgets/TextStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin {

namespace {

QToolButton* command(const QString& title, const char* identifier, QWidget* parent) {
    return BarParts::command(title, identifier, TextStyle::callout(parent->font()), parent);
}

} // namespace

FixQueueBar::FixQueueBar(DocumentModel& editor, Announcer& announcer, QWidget* parent)
    : QFrame(parent), editor_(editor), announcer_(announcer) {
    setObjectName(QStringLiteral("fix-queue.bar"));
    setAccessibleName(tr("Guided fix queue"));
    setFixedHeight(height);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sideMargin, 8, sideMargin, 8);
    column->setSpacing(4);
    column->addWidget(makeCommands());
    column->addWidget(makeDetails(), 1);

    for (auto changed :
         {&DocumentModel::projectChanged, &DocumentModel::fixIssueIDChanged,
          &DocumentModel::fixQueueActiveChanged, &DocumentModel::canStepFixQueueChanged,
          &DocumentModel::advisoryReportChanged, &DocumentModel::advisoryStatusChanged,
          &DocumentModel::advisorySettingChanged})
        connect(&editor_, changed, this, &FixQueueBar::scheduleRefresh);
    refresh();
}

QWidget* FixQueueBar::makeCommands() {
    auto* rows = new QWidget(this);
    commandRows_ = new QGridLayout(rows);
    commandRows_->setContentsMargins(0, 0, 0, 0);
    commandRows_->setHorizontalSpacing(commandSpacing);
    commandRows_->setVerticalSpacing(4);

    titles_ = new QWidget(rows);
    auto* titles = new QHBoxLayout(titles_);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(commandSpacing);
    heading_ = new QLabel(titles_);
    heading_->setObjectName(QStringLiteral("fix-queue.heading"));
    heading_->setFont(TextStyle::headline(heading_->font()));
    titles->addWidget(heading_);
    chip_ = new StatusPill(QString(), QString(), titles_);
    chip_->setObjectName(QStringLiteral("fix-queue.state"));
    titles->addWidget(chip_);
    titles->addStretch(1);
    commandRows_->addWidget(titles_, 0, 0);

    commands_ = new QWidget(rows);
    auto* row = new QHBoxLayout(commands_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(commandSpacing);
    QWidget* commands = commands_;
    previous_ = command(tr("Previous"), "fix-queue.previous", commands);
    connect(previous_, &QToolButton::clicked, this, [this] { editor_.stepFixQueue(-1); });
    row->addWidget(previous_);
    openTool_ = command(tr("Open tool"), "fix-queue.open", commands);
    connect(openTool_, &QToolButton::clicked, this, &FixQueueBar::openTool);
    row->addWidget(openTool_);
    next_ = command(tr("Next issue"), "fix-queue.next", commands);
    connect(next_, &QToolButton::clicked, this, [this] { editor_.stepFixQueue(1); });
    row->addWidget(next_);
    close_ = command(tr("Close queue"), "fix-queue.close", rows);
    connect(close_, &QToolButton::clicked, this, [this] { editor_.setFixQueueActive(false); });
    commandRows_->addWidget(commands_, 0, 1);
    commandRows_->addWidget(close_, 0, 2);
    commandRows_->setColumnStretch(0, 1);
    return rows;
}

void FixQueueBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    arrangeCommands();
}

void FixQueueBar::arrangeCommands() {
    // The bar asks only for the room of the narrow arrangement, so that its window can give it
    // less than the wide one needs; where it is given enough, the steps go beside the heading.
    const int narrow = std::max(titles_->minimumSizeHint().width() + commandSpacing +
                                    close_->minimumSizeHint().width(),
                                commands_->minimumSizeHint().width());
    setMinimumWidth(narrow + 2 * sideMargin);
    const int room = width() - 2 * sideMargin;
    const bool beside = titles_->sizeHint().width() + commands_->sizeHint().width() +
                            close_->sizeHint().width() + 2 * commandSpacing <=
                        room;
    if (beside == besideHeading_)
        return;
    besideHeading_ = beside;
    // Narrow, "Close queue" ends the heading's row and the three steps take the row below.
    commandRows_->removeWidget(commands_);
    if (beside)
        commandRows_->addWidget(commands_, 0, 1);
    else
        commandRows_->addWidget(commands_, 1, 0, 1, 3, Qt::AlignRight);
}

QWidget* FixQueueBar::makeDetails() {
    QScrollArea* scroll = BarParts::textArea("fix-queue.details", this);
    auto* texts = new QWidget;
    texts->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(texts);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    title_ = BarParts::wrappingText("fix-queue.title", texts);
    title_->setFont(TextStyle::headline(TextStyle::callout(title_->font())));
    stack->addWidget(title_);
    detail_ = BarParts::wrappingText("fix-queue.detail", texts);
    TextStyle::secondaryCaption(*detail_);
    stack->addWidget(detail_);
    remark_ = BarParts::wrappingText("fix-queue.remark", texts);
    TextStyle::secondaryCaption(*remark_);
    remark_->setFont(TextStyle::caption(remark_->font()));
    remark_->setText(tr(FixQueueBarState::closingRemark));
    stack->addWidget(remark_);
    stack->addStretch(1);
    scroll->setWidget(texts);
    return scroll;
}

void FixQueueBar::scheduleRefresh() {
    if (std::exchange(refreshPending_, true))
        return;
    QMetaObject::invokeMethod(this, &FixQueueBar::refresh, Qt::QueuedConnection);
}

void FixQueueBar::refresh() {
    refreshPending_ = false;
    const FixQueueBarState state = FixQueueBarState::of(editor_);
    heading_->setText(QString::fromStdString(state.heading));
    chip_->setVisible(state.chip.has_value());
    chip_->setText(QString::fromStdString(state.chip.value_or(std::string())));
    previous_->setEnabled(state.previousEnabled);
    openTool_->setEnabled(state.openToolEnabled);
    next_->setEnabled(state.nextEnabled);

    // The first line stands out; the rest of the explanation is secondary.
    title_->setText(QString::fromStdString(state.details.front()));
    QStringList rest;
    for (std::size_t i = 1; i < state.details.size(); ++i)
        rest << QString::fromStdString(state.details[i]);
    detail_->setText(rest.join(QLatin1Char('\n')));
    detail_->setVisible(!rest.isEmpty());
    // The heading and the chip take more or less room with each issue.
    arrangeCommands();

    const bool active = editor_.fixQueueActive();
    if (const std::optional<std::string> spoken = state.announcement(drawnActive_, drawnID_))
        announcer_.announce(QString::fromStdString(*spoken));
    drawnActive_ = active;
    drawnID_ = state.id;
}

void FixQueueBar::openTool() {
    // The conditions may have changed since the bar was drawn.
    const FixQueueBarState state = FixQueueBarState::of(editor_);
    if (state.openToolEnabled)
        editor_.open(state.current->tool);
}

} // namespace pelorin
