/*
 * Shows the proposed headings as rows of checkboxes and lets the user pick which to add. The ticks
 * belong to model_, not to the boxes: a toggled box or a pressed button calls the model, and its
 * selectionChanged runs refresh, which sets every box and the add button again. The boxes are
 * created once, in the order of the proposal, and that order is what links them to their headings
 * later.
 */
#include "Pelorin/ui/tools/HeadingProposalView.h"

#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/Divider.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pelorin {

// The proposal is moved into model_, so everything below reads it back through model_.proposal()
// and not from the emptied parameter.
HeadingProposalView::HeadingProposalView(HeadingOutlineProposal proposal,
                                         HeadingProposalModel::Add add, std::function<void()> close,
                                         QWidget* parent)
    : QWidget(parent), model_(std::move(proposal), std::move(add), close) {
    setObjectName(QStringLiteral("heading-proposal"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(new SheetHeader(
        tr("Bookmarks from headings"),
        tr("Choose the headings to add. You still save the navigation draft."),
        QStringLiteral("format-text-heading"), [this] { model_.close(); }, this));
    frame->addWidget(divider(this));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);
    frame->addLayout(column, 1);

    auto* summary = new QLabel(QString::fromStdString(model_.summary()), this);
    summary->setObjectName(QStringLiteral("heading-proposal.summary"));
    summary->setWordWrap(true);
    summary->setFont(TextStyle::callout(summary->font()));
    column->addWidget(summary);

    auto* scroll = new QScrollArea(this);
    holdsControls(*scroll);
    scroll->setObjectName(QStringLiteral("heading-proposal.headings"));
    scroll->setAccessibleName(tr("Proposed headings"));
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(6);
    int index = 0;
    for (const HeadingProposal& heading : model_.proposal().headings) {
        auto* row = new QWidget(list);
        auto* line = new QHBoxLayout(row);
        // The indent goes into the row's left margin, so the checkbox moves in together with its
        // title.
        line->setContentsMargins(HeadingProposalModel::indent(heading), 0, 0, 0);
        auto* box = new QCheckBox(QString::fromStdString(heading.title), row);
        // The object name counts from 0 in proposal order: the third heading's box is
        // heading-proposal.heading.2.
        box->setObjectName(QStringLiteral("heading-proposal.heading.%1").arg(index++));
        box->setAccessibleName(
            QString::fromStdString(HeadingProposalModel::accessibleName(heading)));
        // The id is copied into the handler, which therefore does not depend on the loop's
        // reference or on the row's position.
        connect(box, &QCheckBox::toggled, this,
                [this, id = heading.id](bool on) { model_.setSelected(id, on); });
        line->addWidget(box, 1);
        auto* detail =
            new QLabel(QString::fromStdString(HeadingProposalModel::detail(heading)), row);
        TextStyle::secondaryCaption(*detail);
        line->addWidget(detail, 0, Qt::AlignVCenter);
        rows->addWidget(row);
        // Must gain exactly one box per heading, in order, since refresh() pairs rows_[i] with
        // headings[i].
        rows_.push_back(box);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    selectAll_ = new QPushButton(tr("Select all"), this);
    selectAll_->setObjectName(QStringLiteral("heading-proposal.select-all"));
    clear_ = new QPushButton(tr("Clear"), this);
    clear_->setObjectName(QStringLiteral("heading-proposal.clear"));
    add_ = new QPushButton(this);
    add_->setObjectName(QStringLiteral("heading-proposal.add"));
    AccentStyle::apply(*add_);
    // Keeps Return from pressing one of these buttons when the view sits in a dialog.
    for (QPushButton* each : {selectAll_, clear_, add_})
        each->setAutoDefault(false);
    buttons->addWidget(selectAll_);
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    buttons->addWidget(add_);
    column->addLayout(buttons);
    connect(selectAll_, &QPushButton::clicked, this, [this] { model_.selectAll(); });
    connect(clear_, &QPushButton::clicked, this, [this] { model_.clear(); });
    connect(add_, &QPushButton::clicked, this, [this] { model_.add(); });
    connect(&model_, &HeadingProposalModel::selectionChanged, this, &HeadingProposalView::refresh);
    // The add button was created without text and the boxes unticked; this first call gives them
    // the label and ticks of the model's starting selection.
    refresh();
}

void HeadingProposalView::refresh() {
    const auto& headings = model_.proposal().headings;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // setChecked() would otherwise emit toggled, which calls setSelected() on the model and
        // could start another refresh inside this one.
        const QSignalBlocker blocker(rows_[i]);
        rows_[i]->setChecked(model_.isSelected(headings[i].id));
    }
    add_->setText(QString::fromStdString(model_.addLabel()));
    add_->setEnabled(model_.canAdd());
}

} // namespace pelorin
