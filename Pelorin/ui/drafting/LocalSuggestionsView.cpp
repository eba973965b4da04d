/*
 * Builds the dialog's widgets once and from then on redraws them from the
 * RoleSuggestionsController it owns. What the person changes goes straight to the controller,
 * whose `changed` signal runs refresh(), which copies the state back into the widgets. Controls
 * that report changes have their signals blocked during that copy, so it does not come back as
 * input. The controller exists before the builders run, because they read from it and connect to
 * it, and the first refresh() waits until the widgets it writes to exist. Applying closes the
 * sheet if the controller reports success, and closing passes through done(), which ends a run.
 */
#include "Pelorin/ui/drafting/LocalSuggestionsView.h"

#include "Pelorin/model/drafting/RoleSuggestionsController.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/sheets/FittedSheet.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>

namespace pelorin {

namespace {

// The element text shown under a proposal's switch is cut to this many characters.
constexpr qsizetype suggestionTextCharacters = 500;

QString suggestionText(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* suggestionCaption(const QString& text, QWidget* parent) {
    QLabel* label = wrappingLabel(text, parent);
    TextStyle::secondaryCaption(*label);
    return label;
}

HeadingLabel* suggestionHeading(const QString& text, QWidget* parent) {
    auto* heading = new HeadingLabel(text, parent);
    heading->setFont(TextStyle::headline(heading->font()));
    return heading;
}

// One review priority: its title above its detail on a softly tinted rounded panel.
QWidget* suggestionNote(const LocalSuggestions::ReviewNote& note, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("suggestions.note.%1").arg(suggestionText(note.id)));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(5);
    QLabel* title = wrappingLabel(suggestionText(note.title), panel);
    QFont medium = TextStyle::callout(title->font());
    medium.setWeight(QFont::Medium);
    title->setFont(medium);
    column->addWidget(title);
    QLabel* detail = wrappingLabel(suggestionText(note.detail), panel);
    detail->setFont(TextStyle::callout(detail->font()));
    TextStyle::secondary(*detail);
    column->addWidget(detail);
    return panel;
}

} // namespace

// The plan, the inspection and the callbacks are moved into the controller. The sheet keeps no
// copy of them and gets elements, labels and review notes back through the controller.
LocalSuggestionsView::LocalSuggestionsView(std::vector<StructureItem> plan,
                                           Shared<PDFInspection> inspection, PDFEdits edits,
                                           ElementLabel label, EditingAllowed canEdit,
                                           PlanReceiver apply, DraftingServices services,
                                           Announcer& announcer, QWidget* parent)
    : QDialog(parent),
      controller_(std::make_unique<RoleSuggestionsController>(
          std::move(plan), std::move(inspection), std::move(edits), std::move(label),
          std::move(canEdit), std::move(apply), services.languageModel, services.executor)) {
    setObjectName(QStringLiteral("suggestions"));
    setWindowTitle(tr("Local review assistant"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    // The header's close action is reject(), which QDialog routes to done(), so it also cancels a
    // run.
    column->addWidget(new SheetHeader(
        tr("Local review assistant"), tr("Private suggestions. Every change is yours to review."),
        QStringLiteral("tools-check-spelling"), [this] { reject(); }, content));
    // The row builders create their widgets under the dialog; adding them to this column moves
    // them under `content`, which owns the layout.
    column->addWidget(makeScopeRow());
    column->addWidget(makeModelRow());

    progress_ = new QProgressBar(content);
    progress_->setObjectName(QStringLiteral("suggestions.progress"));
    progress_->setTextVisible(false);
    progressLabel_ = new QLabel(content);
    progressLabel_->setFont(TextStyle::caption(progressLabel_->font()));
    progress_->setAccessibleName(tr("Progress"));
    column->addWidget(progressLabel_);
    column->addWidget(progress_);

    message_ = AnnouncingLabel::sentence(announcer, content, QStringLiteral("suggestions.message"));
    message_->setFont(TextStyle::callout(message_->font()));
    TextStyle::secondary(*message_);
    column->addWidget(message_);
    // The list is the one entry with a stretch factor, so it takes the spare height and scrolls
    // while the rows around it keep theirs.
    column->addWidget(makeList(), 1);
    column->addWidget(makeFooter());

    new FittedSheet(*this, content, wanted);
    // Connected before the first refresh(), which has to be called by hand because building the
    // widgets does not itself emit `changed`.
    connect(controller_.get(), &RoleSuggestionsController::changed, this,
            &LocalSuggestionsView::refresh);
    refresh();
}

// Defined here, where RoleSuggestionsController is a complete type; the header only declares it,
// and the unique_ptr needs the full type to delete it.
LocalSuggestionsView::~LocalSuggestionsView() = default;

QWidget* LocalSuggestionsView::makeScopeRow() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    scope_ = new QComboBox(row);
    scope_->setObjectName(QStringLiteral("suggestions.scope"));
    scope_->setAccessibleName(tr("Review scope"));
    // The order is fixed: index 0 is the current page and index 1 the whole document, and both the
    // handler below and refresh() rely on it. Filling the box before connecting it keeps the first
    // index change, from none to 0, away from the controller.
    scope_->addItems({tr("Current page"), tr("Whole document")});
    scope_->setFixedWidth(260);
    connect(scope_, &QComboBox::currentIndexChanged, this,
            [this](int index) { controller_->setWholeDocument(index == 1); });
    line->addWidget(scope_);
    page_ = new QSpinBox(row);
    page_->setObjectName(QStringLiteral("suggestions.page"));
    page_->setPrefix(tr("Page "));
    page_->setAccessibleName(tr("Page"));
    // The page count is 64-bit and the spin box holds an int, so a larger count is capped at the
    // largest int. A document of 12 pages gives 1 to 12; a count of 0 leaves 1 as the sole value,
    // since QSpinBox raises a maximum below its minimum. The range is set before the connection,
    // so moving the box from its initial 0 to 1 does not reach the controller.
    page_->setRange(1, static_cast<int>(std::min<std::int64_t>(controller_->pageCount(),
                                                               std::numeric_limits<int>::max())));
    connect(page_, &QSpinBox::valueChanged, this,
            [this](int value) { controller_->setPage(value); });
    line->addWidget(page_);
    line->addStretch(1);
    count_ = new QLabel(row);
    count_->setObjectName(QStringLiteral("suggestions.count"));
    TextStyle::secondaryCaption(*count_);
    line->addWidget(count_);
    return row;
}

// Stacks two alternatives, of which refresh() shows one: the gate sentence, or the row with the
// model's controls. Within that row Cancel and the run button also take turns, depending on
// whether a run is in progress.
QWidget* LocalSuggestionsView::makeModelRow() {
    auto* row = new QWidget(this);
    auto* stack = new QVBoxLayout(row);
    stack->setContentsMargins(0, 0, 0, 0);
    gate_ = wrappingLabel(QString(), row);
    gate_->setObjectName(QStringLiteral("suggestions.gate"));
    gate_->setFont(TextStyle::callout(gate_->font()));
    TextStyle::secondary(*gate_);
    stack->addWidget(gate_);

    available_ = new QWidget(row);
    auto* line = new QHBoxLayout(available_);
    line->setContentsMargins(0, 0, 0, 0);
    trust_ = new QLabel(tr("On-device model \u00b7 no document uploads"), available_);
    trust_->setObjectName(QStringLiteral("suggestions.trust"));
    trust_->setFont(TextStyle::caption(trust_->font()));
    tintText(*trust_, Brand::success, palette());
    line->addWidget(trust_);
    line->addStretch(1);
    cancel_ = new QPushButton(tr("Cancel"), available_);
    cancel_->setObjectName(QStringLiteral("suggestions.cancel"));
    // Push buttons in a QDialog are auto-default, so without this Return pressed in another field,
    // such as the page box, could trigger one of them. The run and Apply buttons are set the same
    // way.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, controller_.get(), &RoleSuggestionsController::cancel);
    line->addWidget(cancel_);
    run_ = new QPushButton(tr("Suggest heading roles"), available_);
    run_->setObjectName(QStringLiteral("suggestions.run"));
    run_->setAutoDefault(false);
    connect(run_, &QPushButton::clicked, controller_.get(), &RoleSuggestionsController::run);
    line->addWidget(run_);
    stack->addWidget(available_);
    return row;
}

// Builds the scrolled part: the proposals above, which change with every run, and the review
// priorities below, which are read from the controller once here and not redrawn by refresh().
QWidget* LocalSuggestionsView::makeList() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("suggestions.list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area itself out of the Tab order; the switches inside it still take the
    // focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(14);
    proposalsHeading_ = suggestionHeading(tr("Proposed role changes"), list);
    column->addWidget(proposalsHeading_);
    // A layout of its own, so rebuildProposals() can empty it completely without touching the
    // heading above or the review priorities below.
    proposals_ = new QVBoxLayout;
    proposals_->setSpacing(14);
    column->addLayout(proposals_);
    column->addWidget(suggestionHeading(tr("Review priorities"), list));
    column->addWidget(suggestionCaption(
        tr("These checks run locally on every supported computer. They use document rules and do "
           "not require a language model."),
        list));
    for (const LocalSuggestions::ReviewNote& note : controller_->reviewNotes())
        column->addWidget(suggestionNote(note, list));
    // Takes up the spare height when the list is shorter than the view, so the entries stay
    // together at the top.
    column->addStretch(1);
    scroll->setWidget(list);
    return scroll;
}

QWidget* LocalSuggestionsView::makeFooter() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(suggestionCaption(
        tr("Up to 500 elements per run. Suggestions never approve accessibility."), row));
    line->addStretch(1);
    // Made without text: refresh() writes the label, since it contains the number of chosen
    // suggestions.
    apply_ = new QPushButton(row);
    apply_->setObjectName(QStringLiteral("suggestions.apply"));
    apply_->setAutoDefault(false);
    AccentStyle::apply(*apply_);
    connect(apply_, &QPushButton::clicked, this, &LocalSuggestionsView::applyChosen);
    line->addWidget(apply_);
    return row;
}

// Has an entry for each proposal that got a switch. A proposal whose element the controller cannot
// find has none, so this list can be shorter than the controller's.
std::vector<QCheckBox*> LocalSuggestionsView::switches() const {
    std::vector<QCheckBox*> found;
    for (const auto& entry : switches_)
        found.push_back(entry.second);
    return found;
}

// Remakes the proposal boxes when the element ids or their order differ from what was drawn last.
// With "a", "b" drawn, another "a", "b" returns early and "b", "a" rebuilds. The early return
// matters because toggling a switch can lead back here through refresh(), and deleting the check
// box that is still emitting its signal would be a use after free.
void LocalSuggestionsView::rebuildProposals() {
    std::vector<std::string> ids;
    for (const LocalRoleSuggestion& proposal : controller_->proposals())
        ids.push_back(proposal.elementID);
    if (ids == drawn_)
        return;
    // Records the ids of skipped proposals too; otherwise a missing element would make the lists
    // differ and force a rebuild on each refresh.
    drawn_ = ids;
    // Dropped before the boxes are deleted, so no pointer to a deleted check box stays behind.
    switches_.clear();
    // takeAt() hands over the layout item and returns null once the layout is empty, which ends
    // the loop. The item does not own its widget, so both are deleted.
    while (QLayoutItem* item = proposals_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The scrolled widget is not stored as a member; the heading was created in it and leads back
    // to it.
    QWidget* list = proposalsHeading_->parentWidget();
    for (const LocalRoleSuggestion& proposal : controller_->proposals()) {
        const StructureItem* element = controller_->element(proposal.elementID);
        if (!element)
            continue;
        auto* box = new QGroupBox(list);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(8);
        // The title names the change from the current role: an element "P" with the proposal "H1"
        // reads "P to H1".
        auto* toggle = new QCheckBox(suggestionText(element->role + " to " + proposal.role), box);
        toggle->setObjectName(QStringLiteral("suggestions.switch"));
        toggle->setFont(TextStyle::headline(toggle->font()));
        // Copied for the lambda, which outlives this loop and may run after the controller's
        // proposals have been replaced.
        const std::string id = proposal.elementID;
        connect(toggle, &QCheckBox::toggled, this,
                [this, id](bool on) { controller_->setSelected(id, on); });
        column->addWidget(toggle);
        // The cut is made after the conversion to QString, so it counts UTF-16 units, not bytes; a
        // shorter text is kept whole.
        QLabel* text = wrappingLabel(
            suggestionText(controller_->label(*element)).left(suggestionTextCharacters), box);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
        column->addWidget(suggestionCaption(suggestionText(proposal.reason), box));
        // Gives a screen reader the same cut text on the switch that is shown below it, since the
        // switch's own label names just the roles.
        toggle->setAccessibleDescription(text->text());
        proposals_->addWidget(box);
        switches_.emplace_back(id, toggle);
    }
}

// Copies the controller's whole state into the widgets. It may be called at any time after
// construction and as often as needed, because writing the same state again changes nothing.
void LocalSuggestionsView::refresh() {
    const RoleSuggestionsController& state = *controller_;
    const bool running = state.running();
    // Scope and page stay locked during a run, so the elements being examined cannot be swapped
    // under it from here.
    scope_->setEnabled(!running);
    page_->setEnabled(!running);
    page_->setVisible(!state.wholeDocument());
    {
        // Without the blockers, writing the index and the page would call setWholeDocument() and
        // setPage() from inside the refresh that shows them.
        const QSignalBlocker quietScope(scope_);
        const QSignalBlocker quietPage(page_);
        scope_->setCurrentIndex(state.wholeDocument() ? 1 : 0);
        page_->setValue(static_cast<int>(state.page()));
    }
    const auto candidates = state.candidates().size();
    count_->setText(candidates == 1 ? tr("1 element") : tr("%1 elements").arg(candidates));

    gate_->setVisible(state.gate().has_value());
    // The text is emptied when there is no gate, so the hidden label keeps no outdated sentence.
    gate_->setText(suggestionText(state.gate().value_or(std::string())));
    available_->setVisible(!state.gate());
    cancel_->setVisible(running);
    run_->setVisible(!running);
    run_->setEnabled(state.canRun());

    progress_->setVisible(running);
    progressLabel_->setVisible(running);
    // A QProgressBar with the range 0 to 0 shows a busy animation, so the maximum is at least 1.
    // With a total of 0 the bar is simply empty; with 10 of 40 completed it stands at a quarter.
    progress_->setRange(0, static_cast<int>(std::max<std::size_t>(1, state.total())));
    progress_->setValue(static_cast<int>(state.completed()));
    progressLabel_->setText(suggestionText(state.progressText()));

    message_->setVisible(state.message().has_value());
    message_->setMessage(suggestionText(state.message().value_or(std::string())));

    // Has to come before the check marks are set below, because a rebuild creates the switches
    // unchecked.
    rebuildProposals();
    proposalsHeading_->setVisible(!state.proposals().empty());
    for (const auto& [id, toggle] : switches_) {
        // Keeps setChecked() from sending the selection just read back to the controller through
        // setSelected().
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(state.selected().contains(id));
    }
    const auto chosen = state.selected().size();
    apply_->setText(chosen == 1 ? tr("Apply 1 reviewed suggestion")
                                : tr("Apply %1 reviewed suggestions").arg(chosen));
    apply_->setEnabled(state.canApply());
}

// The tint is worked out from the palette at the time of the call, so it is applied again when the
// palette changes. The check on `trust_` covers an event that arrives while the constructor has
// not yet made the label.
void LocalSuggestionsView::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && trust_)
        tintText(*trust_, Brand::success, palette());
}

// When apply() returns false the sheet stays open with its switches as they are; otherwise
// accept() closes it through done().
void LocalSuggestionsView::applyChosen() {
    if (controller_->apply())
        accept();
}

// accept(), reject() and the window's close button end here in QDialog, which makes it the one
// place needed to stop a run.
void LocalSuggestionsView::done(int result) {
    // However the sheet closes, a run in progress ends with it.
    controller_->cancel();
    QDialog::done(result);
}

} // namespace pelorin
