/*
 * Builds a fixed-height strip with position text and two step buttons above a scrolling legend,
 * and fills it from a ReadingOrderStripState computed on demand from the model and the canvas's
 * overlay summary. Signals from either object queue one refresh. A click recomputes that state and
 * sets the model's selection, so the strip changes its own text through the model's signals and
 * not in the click handler.
 */
#include "Pelorin/ui/panels/ReadingOrderStrip.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/panels/ReadingOrderStripState.h"
#include "Pelorin/ui/panels/BarParts.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace pelorin {

namespace {

// A borderless command of the strip's small size.
QToolButton* stripCommand(const QString& title, const char* identifier, QWidget* parent) {
    QToolButton* button =
        BarParts::command(title, identifier, TextStyle::caption(parent->font()), parent);
    button->setAutoRaise(true);
    return button;
}

} // namespace

ReadingOrderStrip::ReadingOrderStrip(DocumentModel& editor, PDFCanvasState& canvas, QWidget* parent)
    : QFrame(parent), editor_(editor), canvas_(canvas) {
    setObjectName(QStringLiteral("reading-order.strip"));
    setAccessibleName(tr("Reading order overlay"));
    // Of the fixed 48 pixels, the vertical margins take 12 and the spacing 4, which leaves 32 for
    // the button row and the legend together. A taller row therefore shrinks the legend.
    setFixedHeight(height);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 6, 16, 6);
    column->setSpacing(4);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("reading-order.position"));
    QFont positionFont = TextStyle::caption(position_->font());
    positionFont.setWeight(QFont::Medium);
    position_->setFont(positionFont);
    row->addWidget(position_);
    row->addStretch(1);
    row->addSpacing(8);
    previous_ = stripCommand(tr("Previous tag"), "reading-order.previous", this);
    connect(previous_, &QToolButton::clicked, this, [this] { step(-1); });
    row->addWidget(previous_);
    next_ = stripCommand(tr("Next tag"), "reading-order.next", this);
    connect(next_, &QToolButton::clicked, this, [this] { step(1); });
    row->addWidget(next_);
    column->addLayout(row);
    column->addWidget(makeLegend(), 1);

    for (auto changed : {&DocumentModel::projectChanged, &DocumentModel::selectedNodeChanged,
                         &DocumentModel::showCandidateChanged})
        connect(&editor_, changed, this, &ReadingOrderStrip::scheduleRefresh);
    connect(&canvas_, &PDFCanvasState::overlaySummaryChanged, this,
            &ReadingOrderStrip::scheduleRefresh);
    refresh();
}

QWidget* ReadingOrderStrip::makeLegend() {
    QScrollArea* scroll = BarParts::textArea("reading-order.legend.scroll", this);
    // The label starts without a parent because setWidget below hands it to the scroll area, which
    // then owns it.
    legend_ = BarParts::wrappingText("reading-order.legend", nullptr);
    legend_->setAutoFillBackground(false);
    TextStyle::secondaryCaption(*legend_);
    legend_->setFont(TextStyle::caption(legend_->font()));
    scroll->setWidget(legend_);
    return scroll;
}

void ReadingOrderStrip::scheduleRefresh() {
    // The exchange returns the old flag, so three signals in a row queue one refresh: the first
    // finds false and posts the call, the other two find true and return.
    if (std::exchange(refreshPending_, true))
        return;
    QMetaObject::invokeMethod(this, &ReadingOrderStrip::refresh, Qt::QueuedConnection);
}

void ReadingOrderStrip::refresh() {
    // Cleared before the state is read, so that a change signalled from here on queues a new
    // refresh instead of being dropped.
    refreshPending_ = false;
    const ReadingOrderStripState state =
        ReadingOrderStripState::of(editor_, canvas_.overlaySummary());
    position_->setText(QString::fromStdString(state.position));
    previous_->setEnabled(state.previous.has_value());
    next_->setEnabled(state.next.has_value());
    const QString legend = QString::fromStdString(state.legend);
    legend_->setText(legend);
    legend_->setToolTip(legend);
}

// Only the sign of the offset counts: -1 takes the previous tag, 1 the next. Where there is no
// such tag the optional is empty and the selection stays as it is.
void ReadingOrderStrip::step(std::int64_t offset) {
    // The order or the selection may have changed since the strip was drawn.
    const ReadingOrderStripState state =
        ReadingOrderStripState::of(editor_, canvas_.overlaySummary());
    if (const std::optional<std::string>& candidate = offset < 0 ? state.previous : state.next)
        editor_.setSelectedNode(*candidate);
}

} // namespace pelorin
