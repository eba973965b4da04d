#include "Pelorin/ui/drafting/TaggingProposalView.h"

#include "Pelorin/ui/drafting/ProposalRowDelegate.h"
#include "Pelorin/ui/drafting/ProposalRowModel.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/rows/WrappedRowList.h"
#include "Pelorin/ui/widgets/sheets/FittedSheet.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace pelorin {

namespace {

constexpr int proposalPage = 0;
constexpr int runningPage = 1;
constexpr int idlePage = 2;

QString proposalText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TaggingProposalView::TaggingProposalView(SharedBytes data, Shared<PDFInspection> inspection,
                                         bool replacesDraft, EditingAllowed canEdit, Accept accept,
                                         DraftingServices services, Announcer& announcer,
                                         QWidget* parent)
    : QDialog(parent),
      controller_(std::make_unique<TaggingProposalController>(
          std::move(data), std::move(inspection), replacesDraft, std::move(canEdit),
          std::move(accept), services.engine, services.executor)) {
    setObjectName(QStringLiteral("proposal"));
    setWindowTitle(tr("Propose tags"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    column->addWidget(new SheetHeader(
        tr("Propose tags"), tr("Local layout rules draft a structure for you to review."),
        QStringLiteral("tools-wizard"), [this] { reject(); }, content));
    QLabel* explanation = wrappingLabel(
        tr("Uses text positions, font sizes, weights and images on this computer, with no model "
           "and no upload. It is a proposal: nothing changes until you accept it here and save "
           "the draft. No descriptions or replacement text are written."),
        content);
    explanation->setFont(TextStyle::callout(explanation->font()));
    TextStyle::secondary(*explanation);
    column->addWidget(explanation);

    message_ = AnnouncingLabel::sentence(announcer, content, QStringLiteral("proposal.message"));
    message_->setFont(TextStyle::callout(message_->font()));
    column->addWidget(message_);

    pages_ = new QStackedWidget(content);
    pages_->addWidget(makeProposalPage());
    pages_->addWidget(makeRunningPage());
    pages_->addWidget(new QWidget(pages_));
    column->addWidget(pages_, 1);
    column->addWidget(makeFooter());

    new FittedSheet(*this, content, wanted);
    tintDanger(*message_, palette());
    tintText(*flagged_, Brand::warning, palette());
    connect(controller_.get(), &TaggingProposalController::changed, this,
            &TaggingProposalView::refresh);
    refresh();
}

TaggingProposalView::~TaggingProposalView() {
    // The list and its rows read the controller's proposal while they go: they go first.
    delete elements_;
    delete rows_;
}

void TaggingProposalView::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || !message_)
        return;
    tintDanger(*message_, palette());
    tintText(*flagged_, Brand::warning, palette());
}

QWidget* TaggingProposalView::makeProposalPage() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* summary = new QHBoxLayout;
    summary->setSpacing(14);
    elementCount_ = new QLabel(page);
    QFont medium = TextStyle::callout(elementCount_->font());
    medium.setWeight(QFont::Medium);
    elementCount_->setFont(medium);
    summary->addWidget(elementCount_);
    confidence_ = new QLabel(page);
    confidence_->setFont(TextStyle::callout(confidence_->font()));
    summary->addWidget(confidence_);
    flagged_ = new QLabel(page);
    flagged_->setFont(medium);
    summary->addWidget(flagged_);
    summary->addStretch(1);
    flaggedOnly_ = new QCheckBox(tr("Flagged only"), page);
    flaggedOnly_->setObjectName(QStringLiteral("proposal.flagged-only"));
    connect(flaggedOnly_, &QCheckBox::toggled, controller_.get(),
            &TaggingProposalController::setFlaggedOnly);
    summary->addWidget(flaggedOnly_);
    column->addLayout(summary);

    warnings_ = new QWidget(page);
    auto* warningColumn = new QVBoxLayout(warnings_);
    warningColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(warnings_);

    rows_ = new ProposalRowModel(*controller_, this);
    // Only the rows in view are measured, so a proposal of many thousand elements shows at once.
    elements_ = new WrappedRowList(page);
    elements_->setObjectName(QStringLiteral("proposal.elements"));
    elements_->setAccessibleName(tr("Proposed elements"));
    elements_->setModel(rows_);
    elements_->setItemDelegate(new ProposalRowDelegate(elements_));
    column->addWidget(elements_, 1);
    return page;
}

QWidget* TaggingProposalView::makeRunningPage() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    progressLabel_ = new QLabel(tr("Reading page layout on this computer\u2026"), page);
    progressLabel_->setObjectName(QStringLiteral("proposal.progress"));
    progressLabel_->setAlignment(Qt::AlignCenter);
    column->addWidget(progressLabel_);
    auto* bar = new QProgressBar(page);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setAccessibleName(progressLabel_->text());
    column->addWidget(bar);
    column->addStretch(1);
    return page;
}

QWidget* TaggingProposalView::makeFooter() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    if (controller_->replacesDraft()) {
        QLabel* caption = wrappingLabel(tr("Accepting replaces the plan open in this workspace. "
                                           "Your saved draft stays until you save."),
                                        row);
        TextStyle::secondaryCaption(*caption);
        line->addWidget(caption, 1);
    } else {
        line->addStretch(1);
    }
    cancel_ = new QPushButton(tr("Cancel"), row);
    cancel_->setObjectName(QStringLiteral("proposal.cancel"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, controller_.get(), &TaggingProposalController::cancel);
    line->addWidget(cancel_);
    propose_ = new QPushButton(row);
    propose_->setObjectName(QStringLiteral("proposal.propose"));
    propose_->setAutoDefault(false);
    connect(propose_, &QPushButton::clicked, controller_.get(),
            &TaggingProposalController::generate);
    line->addWidget(propose_);
    accept_ = new QPushButton(tr("Accept for review in workspace"), row);
    accept_->setObjectName(QStringLiteral("proposal.accept"));
    accept_->setAutoDefault(false);
    AccentStyle::apply(*accept_);
    connect(accept_, &QPushButton::clicked, this, &TaggingProposalView::acceptProposal);
    line->addWidget(accept_);
    return row;
}

std::vector<QLabel*> TaggingProposalView::warningLines() const {
    const QList<QLabel*> lines =
        warnings_->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return {lines.begin(), lines.end()};
}

void TaggingProposalView::rebuildList() {
    const TaggingProposalController& state = *controller_;
    const TaggingProposal* shown = state.proposal() ? &*state.proposal() : nullptr;
    if (shown == drawnProposal_ && state.flaggedOnly() == drawnFlaggedOnly_)
        return;
    drawnProposal_ = shown;
    drawnFlaggedOnly_ = state.flaggedOnly();
    rows_->reload();
    qDeleteAll(warnings_->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly));
    if (!shown)
        return;
    for (const std::string& warning : state.warnings()) {
        QLabel* line = wrappingLabel(QStringLiteral("\u26a0 ") + proposalText(warning), warnings_);
        line->setFont(TextStyle::caption(line->font()));
        warnings_->layout()->addWidget(line);
    }
}

void TaggingProposalView::refresh() {
    const TaggingProposalController& state = *controller_;
    const bool running = state.running();
    pages_->setCurrentIndex(state.proposal() ? proposalPage : running ? runningPage : idlePage);
    message_->setVisible(state.message().has_value());
    message_->setMessage(proposalText(state.message().value_or(std::string())));
    if (const auto& proposal = state.proposal()) {
        const auto elements = proposal->summary.elements;
        elementCount_->setText(elements == 1 ? tr("1 element") : tr("%1 elements").arg(elements));
        confidence_->setText(proposalText(state.confidenceCounts()));
        flagged_->setText(tr("%1 flagged for review").arg(proposal->summary.flagged));
    }
    flaggedOnly_->setChecked(state.flaggedOnly());
    rebuildList();
    cancel_->setVisible(running);
    propose_->setText(state.proposal() ? tr("Propose again") : tr("Propose tags"));
    propose_->setEnabled(state.canGenerate());
    accept_->setEnabled(state.canAccept());
}

void TaggingProposalView::acceptProposal() {
    if (controller_->accept())
        accept();
}

void TaggingProposalView::done(int result) {
    // However the sheet closes, a run in progress ends with it and kills the tagger.
    controller_->cancel();
    QDialog::done(result);
}

} // namespace pelorin
