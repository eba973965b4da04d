#include "Pelorin/ui/panels/FixQueueBar.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/panels/FixQueueBarState.h"
#include "Pelorin/ui/panels/BarParts.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/StatusPill.h"
#include "Pelorin/ui/widgets/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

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
    column->setContentsMargins(14, 8, 14, 8);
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
    auto* commands = new QWidget(this);
    auto* row = new QHBoxLayout(commands);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    heading_ = new QLabel(commands);
    heading_->setObjectName(QStringLiteral("fix-queue.heading"));
    heading_->setFont(TextStyle::headline(heading_->font()));
    row->addWidget(heading_);
    chip_ = new StatusPill(QString(), QString(), commands);
    chip_->setObjectName(QStringLiteral("fix-queue.state"));
    row->addWidget(chip_);
    row->addStretch(1);

    previous_ = command(tr("Previous"), "fix-queue.previous", commands);
    connect(previous_, &QToolButton::clicked, this, [this] { editor_.stepFixQueue(-1); });
    row->addWidget(previous_);
    openTool_ = command(tr("Open tool"), "fix-queue.open", commands);
    connect(openTool_, &QToolButton::clicked, this, &FixQueueBar::openTool);
    row->addWidget(openTool_);
    next_ = command(tr("Next issue"), "fix-queue.next", commands);
    connect(next_, &QToolButton::clicked, this, [this] { editor_.stepFixQueue(1); });
    row->addWidget(next_);
    auto* close = command(tr("Close queue"), "fix-queue.close", commands);
    connect(close, &QToolButton::clicked, this, [this] { editor_.setFixQueueActive(false); });
    row->addWidget(close);
    return commands;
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
