/*
 * Shows one of two panels in the same space: progress, stage text and a cancel button while the
 * model is busy, otherwise a save symbol and a notice. A count of outstanding review items stays
 * at the right of both. Each part has its own refresh method that reads the model afresh when the
 * matching signal arrives, so the bar holds no copy of the model's state. The constructor makes
 * the widgets first, then connects the signals and runs each refresh once.
 */
#include "Pelorin/ui/panels/StatusBar.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/widgets/FadeIn.h"
#include "Pelorin/ui/widgets/OneLineLabel.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"
#include "core/evidence/ReviewGate.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QProgressBar>
#include <QPushButton>

namespace pelorin {

namespace {

constexpr std::chrono::milliseconds fade{180};
constexpr int symbolSide = 16;

// Passing the widget to the layout's constructor installs the layout on it, so callers need no
// setLayout call.
QHBoxLayout* tightRow(QWidget* part) {
    auto* row = new QHBoxLayout(part);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    return row;
}

} // namespace

StatusBar::StatusBar(DocumentModel& editor, ReducedMotion reducedMotion, QWidget* parent)
    : QWidget(parent), editor_(editor), reducedMotion_(std::move(reducedMotion)) {
    setObjectName(QStringLiteral("status.bar"));
    setAccessibleName(tr("Status"));
    setFixedHeight(height);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    QHBoxLayout* row = tightRow(this);
    row->setContentsMargins(14, 0, 14, 0);
    // Both panels have stretch 1, but a hidden widget takes no room in a layout. The visible one
    // gets the whole free width, and the review count keeps its place at the right edge.
    row->addWidget(makeWorking(), 1);
    row->addWidget(makeIdle(), 1);
    row->addSpacing(8);
    reviews_ = new QLabel(this);
    reviews_->setObjectName(QStringLiteral("status.reviews"));
    TextStyle::secondaryCaption(*reviews_);
    reviews_->setToolTip(tr("Machine checks do not complete human accessibility review."));
    row->addWidget(reviews_);

    connect(&editor_, &DocumentModel::busyChanged, this, [this] { refreshBusy(true); });
    connect(&editor_, &DocumentModel::stageChanged, this,
            [this] { stage_->setText(QString::fromStdString(editor_.stage())); });
    connect(&editor_, &DocumentModel::savedChanged, this, [this] { refreshSaved(true); });
    connect(&editor_, &DocumentModel::noticeChanged, this, &StatusBar::refreshNotice);
    connect(&editor_, &DocumentModel::projectChanged, this, &StatusBar::refreshReviews);
    // The signals report later changes only, so the current state is read once here. Passing false
    // keeps the first display from fading in.
    stage_->setText(QString::fromStdString(editor_.stage()));
    refreshBusy(false);
    refreshSaved(false);
    refreshNotice();
    refreshReviews();
}

QWidget* StatusBar::makeWorking() {
    working_ = new QWidget(this);
    working_->setObjectName(QStringLiteral("status.working"));
    QHBoxLayout* row = tightRow(working_);
    auto* progress = new QProgressBar(working_);
    // An equal minimum and maximum of 0 puts the bar in Qt's busy mode, which shows activity
    // without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(48, 8);
    progress->setAccessibleName(tr("Working"));
    row->addWidget(progress);
    // The stage line is the model's own text, shown as it stands.
    stage_ = new OneLineLabel(working_);
    stage_->setObjectName(QStringLiteral("status.stage"));
    stage_->setFont(TextStyle::caption(stage_->font()));
    row->addWidget(stage_);
    auto* cancel = new QPushButton(tr("Cancel"), working_);
    cancel->setObjectName(QStringLiteral("status.cancel"));
    cancel->setFont(TextStyle::caption(cancel->font()));
    cancel->setMaximumHeight(height - 10);
    // The click only forwards the request. The panel stays up until busyChanged arrives and
    // refreshBusy finds the model idle.
    connect(cancel, &QPushButton::clicked, &editor_, &DocumentModel::cancel);
    row->addWidget(cancel);
    row->addStretch(1);
    return working_;
}

QWidget* StatusBar::makeIdle() {
    idle_ = new QWidget(this);
    idle_->setObjectName(QStringLiteral("status.idle"));
    QHBoxLayout* row = tightRow(idle_);
    // The icon is empty until refreshSaved sets it, which the constructor does after both panels
    // exist.
    saved_ = new SymbolLabel(QIcon(), symbolSide, idle_);
    saved_->setObjectName(QStringLiteral("status.saved"));
    saved_->setFixedSize(symbolSide, symbolSide);
    row->addWidget(saved_);
    notice_ = new OneLineLabel(idle_);
    notice_->setObjectName(QStringLiteral("status.notice"));
    TextStyle::secondaryCaption(*notice_);
    row->addWidget(notice_, 1);
    return idle_;
}

// Exactly one panel is visible after this call, and only that one is given to fadeIn. The
// reduced-motion callable is asked at each animated change, so a changed preference applies from
// the next one.
void StatusBar::refreshBusy(bool animated) {
    const bool busy = editor_.busy();
    working_->setVisible(busy);
    idle_->setVisible(!busy);
    fadeIn(busy ? *working_ : *idle_, fade, animated && !reducedMotion_());
}

void StatusBar::refreshSaved(bool animated) {
    const bool saved = editor_.saved();
    saved_->setIcon(saved
                        ? symbol(QStringLiteral("document-encrypted"), QStyle::SP_DialogSaveButton)
                        : symbol(QStringLiteral("view-refresh"), QStyle::SP_BrowserReload));
    // The symbol has no text beside it, so the accessible name must change together with the icon
    // for screen readers to tell the two states apart.
    saved_->setAccessibleName(saved ? tr("Saved") : tr("Saving"));
    fadeIn(*saved_, fade, animated && !reducedMotion_());
}

void StatusBar::refreshNotice() {
    const std::optional<std::string>& notice = editor_.notice();
    notice_->setText(notice ? QString::fromStdString(*notice) : tr(defaultNotice));
    // Reads back the text set on the line above, so the two calls must stay in this order. Without
    // a notice, the tooltip has a longer text of its own instead of repeating the default line.
    notice_->setToolTip(notice ? notice_->text()
                               : tr("The original is preserved. Your project is encrypted "
                                    "locally."));
}

void StatusBar::refreshReviews() {
    const std::optional<LocalProject>& project = editor_.project();
    const bool counted = project && project->evidence;
    reviews_->setVisible(counted);
    // Returns before the evidence is dereferenced below, as there may be no project, or a project
    // without evidence. The count is then hidden, and its old text stays in the label unseen.
    if (!counted)
        return;
    const auto outstanding = ReviewGate::of(*project->evidence).outstanding;
    // Only 1 takes the singular form: 0 gives "0 review items remaining" and 3 gives "3 review
    // items remaining". The line stays visible at 0, because visibility depends on the evidence
    // and not on the number.
    reviews_->setText(outstanding == 1 ? tr("1 review item remaining")
                                       : tr("%1 review items remaining").arg(outstanding));
}

} // namespace pelorin
