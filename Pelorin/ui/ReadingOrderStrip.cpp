/*
 * Shows where the selection stands in the reading order, offers steps to the neighbouring tags and
 * prints a legend. Everything shown comes from a ReadingOrderStripState computed afresh from the
 * editor and the canvas's overlay summary; the strip itself keeps no copy of the order. Change
 * signals from both sources are gathered into one queued refresh, while a click computes the state
 * again before it selects. Both the editor and the canvas state are held by reference and must
 * outlive the strip.
 */
#include "Pelorin/ui/ReadingOrderStrip.h"

#include "Pelorin/model/DocumentModel.h"
#include "Pelorin/model/ReadingOrderStripState.h"
#include "Pelorin/ui/AccentStyle.h"
#include "Pelorin/ui/PDFCanvasState.h"
#include "Pelorin/ui/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace pelorin {

namespace {

// The identifier is read as Latin-1, so it has to stay plain ASCII to be the same object name
// everywhere. Strong focus lets both Tab and a click reach the button.
QToolButton* command(const QString& title, const char* identifier, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(identifier));
    button->setText(title);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setFont(TextStyle::caption(button->font()));
    button->setFocusPolicy(Qt::StrongFocus);
    // A ring that shows focus in every appearance.
    AccentStyle::apply(*button);
    return button;
}

} // namespace

ReadingOrderStrip::ReadingOrderStrip(DocumentModel& editor, PDFCanvasState& canvas, QWidget* parent)
    : QFrame(parent), editor_(editor), canvas_(canvas) {
    setObjectName(QStringLiteral("reading-order.strip"));
    setAccessibleName(tr("Reading order overlay"));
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
    previous_ = command(tr("Previous tag"), "reading-order.previous", this);
    connect(previous_, &QToolButton::clicked, this, [this] { step(-1); });
    row->addWidget(previous_);
    next_ = command(tr("Next tag"), "reading-order.next", this);
    connect(next_, &QToolButton::clicked, this, [this] { step(1); });
    row->addWidget(next_);
    column->addLayout(row);
    column->addWidget(makeLegend(), 1);

    // The three signals share one signature, which is what lets a single loop connect them all.
    for (auto changed : {&DocumentModel::projectChanged, &DocumentModel::selectedNodeChanged,
                         &DocumentModel::showCandidateChanged})
        connect(&editor_, changed, this, &ReadingOrderStrip::scheduleRefresh);
    connect(&canvas_, &PDFCanvasState::overlaySummaryChanged, this,
            &ReadingOrderStrip::scheduleRefresh);
    // Called directly rather than queued, so the labels and the buttons' enabled state are right
    // before the first paint.
    refresh();
}

// The strip's height is fixed, so a long legend wraps to the width and scrolls vertically. The
// label is created without a parent because setWidget() hands it to the scroll area.
QWidget* ReadingOrderStrip::makeLegend() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("reading-order.legend.scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The legend reaches assistive technology as the strip's child; Tab moves between commands.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    legend_ = new QLabel;
    legend_->setObjectName(QStringLiteral("reading-order.legend"));
    legend_->setTextFormat(Qt::PlainText);
    legend_->setWordWrap(true);
    legend_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    legend_->setAutoFillBackground(false);
    TextStyle::secondaryCaption(*legend_);
    legend_->setFont(TextStyle::caption(legend_->font()));
    scroll->setWidget(legend_);
    return scroll;
}

void ReadingOrderStrip::scheduleRefresh() {
    // The first signal sets the flag and posts a refresh; later ones find it set and return. Three
    // changes in one turn of the event loop thus cost one refresh.
    if (std::exchange(refreshPending_, true))
        return;
    QMetaObject::invokeMethod(this, &ReadingOrderStrip::refresh, Qt::QueuedConnection);
}

void ReadingOrderStrip::refresh() {
    // Cleared before the state is read, so that a change signalled during the refresh posts
    // another one instead of being lost.
    refreshPending_ = false;
    const ReadingOrderStripState state =
        ReadingOrderStripState::of(editor_, canvas_.overlaySummary());
    position_->setText(QString::fromStdString(state.position));
    // A missing neighbour, as at either end of the order, disables its button.
    previous_->setEnabled(state.previous.has_value());
    next_->setEnabled(state.next.has_value());
    const QString legend = QString::fromStdString(state.legend);
    legend_->setText(legend);
    legend_->setToolTip(legend);
}

// Only the sign of the offset counts: -1 takes the previous tag, 1 the next. Without a neighbour
// on that side the click does nothing.
void ReadingOrderStrip::step(std::int64_t offset) {
    // The order or the selection may have changed since the strip was drawn.
    const ReadingOrderStripState state =
        ReadingOrderStripState::of(editor_, canvas_.overlaySummary());
    if (const std::optional<std::string>& candidate = offset < 0 ? state.previous : state.next)
        editor_.setSelectedNode(*candidate);
}

} // namespace pelorin
