#include "Pelorin/ui/panels/Inspector.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/panels/InspectorDraft.h"
#include "Pelorin/ui/panels/WorkingTimeSection.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/DisclosureGroup.h"
#include "Pelorin/ui/widgets/Divider.h"
#include "Pelorin/ui/widgets/GrowingTextField.h"
#include "Pelorin/ui/widgets/LineLimitedLabel.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace pelorin {

namespace {

constexpr int inspectorHeaderHeight = 44;
constexpr int altEditorHeight = 110;
constexpr int mathmlEditorHeight = 90;
constexpr int actualTextEditorHeight = 80;

QString fromStd(const std::string& value) {
    return QString::fromStdString(value);
}

QLabel* inspectorCaption(const QString& words, QWidget* parent) {
    auto* label = new QLabel(words, parent);
    label->setWordWrap(true);
    TextStyle::secondaryCaption(*label);
    return label;
}

// A value of a label-value row: callout type, wrapped to at most three lines by the panel's width.
QLabel* inspectorValue(QWidget* parent) {
    auto* label = new LineLimitedLabel(3, parent);
    label->setFont(TextStyle::callout(label->font()));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

QPlainTextEdit* inspectorEditor(int minimumHeight, const QString& name, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setTabChangesFocus(true);
    edit->setMinimumHeight(minimumHeight);
    edit->setAccessibleName(name);
    return edit;
}

// Selectable text in the smallest monospaced type, for identifiers a person may copy.
QLabel* copyableIdentifier(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(TextStyle::caption(QFontDatabase::systemFont(QFontDatabase::FixedFont)));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    TextStyle::secondary(*label);
    return label;
}

QGroupBox* inspectorSection(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setAccessibleName(title);
    return box;
}

// Replaces the text of an editor only when it differs, so the cursor stays where the person
// types.
void showTyped(QPlainTextEdit& edit, const std::string& value) {
    if (edit.toPlainText().toStdString() != value)
        edit.setPlainText(fromStd(value));
}

void showTyped(QLineEdit& edit, const std::string& value) {
    if (edit.text().toStdString() != value)
        edit.setText(fromStd(value));
}

void showChoices(QComboBox& box, const std::vector<InspectorPresentation::Option>& options,
                 std::optional<std::size_t> index) {
    if (box.count() != static_cast<int>(options.size())) {
        box.clear();
        for (const auto& option : options)
            box.addItem(fromStd(option.text));
    } else {
        for (std::size_t i = 0; i < options.size(); ++i)
            box.setItemText(static_cast<int>(i), fromStd(options[i].text));
    }
    // A value that matches no choice selects none; the value itself stays as it is.
    box.setCurrentIndex(index ? static_cast<int>(*index) : -1);
}

void showSpanValue(QSpinBox& box, std::pair<std::int64_t, std::int64_t> range, std::int64_t span) {
    const auto clampInt = [](std::int64_t number) {
        return static_cast<int>(std::clamp<std::int64_t>(number, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    };
    box.setRange(clampInt(range.first), clampInt(range.second));
    box.setValue(clampInt(span));
}

} // namespace

Inspector::Inspector(DocumentModel& editor, InspectorDraft& draft, QWidget* parent)
    : QWidget(parent), editor_(editor), draft_(draft) {
    setObjectName(QStringLiteral("inspector"));
    setAccessibleName(tr("Inspector"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(divider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("inspector.form"));
    holdsControls(*scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new QWidget;
    auto* sections = new QVBoxLayout(form);
    sections->setContentsMargins(12, 12, 12, 12);
    sections->setSpacing(12);
    sections->addWidget(makeBarriers());
    sections->addWidget(makeDocument());
    sections->addWidget(makeStructureDraft());
    sections->addWidget(makeElement());
    sections->addWidget(makeTable());
    sections->addWidget(makeReadingOrder());
    sections->addWidget(makeReference());
    sections->addWidget(new WorkingTimeSection(editor_, QLocale(), form));
    sections->addWidget(makeEvidence());
    sections->addWidget(makeNextStep());
    sections->addStretch(1);
    scroll->setWidget(form);
    column->addWidget(scroll, 1);
    column->addWidget(divider(this));
    column->addWidget(makeBottomBar());

    if (const std::optional<LocalProject>& project = editor_.project()) {
        seenProject_ = project->id;
        seenEdits_ = project->edits;
    }
    connect(&editor_, &DocumentModel::selectedNodeChanged, this, &Inspector::followSelection);
    connect(&editor_, &DocumentModel::projectChanged, this, &Inspector::followProject);
    for (auto changed : {&DocumentModel::projectChanged, &DocumentModel::selectedNodeChanged,
                         &DocumentModel::busyChanged, &DocumentModel::agentControlEnabledChanged,
                         &DocumentModel::savedChanged})
        connect(&editor_, changed, this, &Inspector::sync);
    connect(&draft_, &InspectorDraft::changed, this, &Inspector::sync);
    sync();
}

void Inspector::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    appeared_ = true;
    draft_.refresh(editor_, false);
}

void Inspector::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The palette may change while the panel is being built.
    if (event->type() == QEvent::PaletteChange && languageIssue_)
        tintText(*languageIssue_, Brand::warning, palette());
}

void Inspector::followSelection() {
    if (appeared_)
        draft_.refresh(editor_, true);
}

// The project's identity and its edits are separate reasons to refresh: opening another project
// changes both and refreshes for each.
void Inspector::followProject() {
    const std::optional<LocalProject>& project = editor_.project();
    std::optional<Uuid> id = project ? std::optional(project->id) : std::nullopt;
    std::optional<PDFEdits> edits = project ? std::optional(project->edits) : std::nullopt;
    const bool otherProject = id != seenProject_;
    const bool otherEdits = edits != seenEdits_;
    seenProject_ = std::move(id);
    seenEdits_ = std::move(edits);
    if (!appeared_)
        return;
    if (otherProject)
        draft_.refresh(editor_, true);
    if (otherEdits)
        draft_.refresh(editor_, true);
}

InspectorPresentation Inspector::presentation() const {
    InspectorPresentation::Inputs inputs;
    const std::optional<LocalProject>& project = editor_.project();
    inputs.project = project ? &*project : nullptr;
    inputs.selected = editor_.selected();
    inputs.selectedRow = editor_.selectedRow();
    // Only a cell shows its table's header cells; finding them indexes every tag.
    if (inputs.selected && InspectorPresentation::isCellRole(inputs.selected->role))
        inputs.headerCandidates = editor_.headerCandidates();
    inputs.canEdit = editor_.canEdit();
    inputs.busy = editor_.busy();
    inputs.agentControl = editor_.agentControlEnabled();
    inputs.saved = editor_.saved();
    inputs.draft = draft_.current();
    inputs.pending = draft_.pending();
    return InspectorPresentation::make(inputs);
}

QWidget* Inspector::makeHeader() {
    auto* bar = new QWidget(this);
    bar->setFixedHeight(inspectorHeaderHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 0, 14, 0);
    auto* title = new QLabel(tr("Inspector"), bar);
    title->setFont(TextStyle::headline(title->font()));
    title->setAccessibleName(tr("Inspector"));
    row->addWidget(title);
    row->addStretch(1);
    roleCaption_ = new QLabel(bar);
    roleCaption_->setObjectName(QStringLiteral("inspector.roleCaption"));
    QFont small = TextStyle::caption(roleCaption_->font());
    small.setWeight(QFont::DemiBold);
    roleCaption_->setFont(small);
    TextStyle::secondary(*roleCaption_);
    row->addWidget(roleCaption_);
    return bar;
}

QWidget* Inspector::makeBarriers() {
    barriers_ = new QWidget(this);
    barriers_->setObjectName(QStringLiteral("inspector.barriers"));
    auto* row = new QHBoxLayout(barriers_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        new SymbolLabel(symbol(QStringLiteral("changes-prevent"), QStyle::SP_MessageBoxWarning), 16,
                        barriers_),
        0, Qt::AlignTop);
    barrierText_ = new QLabel(barriers_);
    barrierText_->setWordWrap(true);
    barrierText_->setTextFormat(Qt::PlainText);
    barrierText_->setFont(TextStyle::caption(barrierText_->font()));
    row->addWidget(barrierText_, 1);
    return barriers_;
}

QGroupBox* Inspector::makeDocument() {
    document_ = inspectorSection(tr("Document"), this);
    document_->setObjectName(QStringLiteral("inspector.document"));
    auto* column = new QVBoxLayout(document_);
    column->addWidget(inspectorCaption(tr("Title"), document_));
    title_ = new GrowingTextField(3, document_);
    title_->setObjectName(QStringLiteral("inspector.title"));
    title_->setPlaceholderText(tr("Document title"));
    title_->setAccessibleName(tr("Document title"));
    column->addWidget(title_);
    auto* form = new QFormLayout;
    language_ = new QLineEdit(document_);
    language_->setObjectName(QStringLiteral("inspector.language"));
    language_->setPlaceholderText(tr("Not set (e.g. en-GB)"));
    language_->setAccessibleName(tr("Document language code"));
    form->addRow(tr("Language"), language_);
    column->addLayout(form);
    connect(title_, &QPlainTextEdit::textChanged, this,
            [this] { draft_.setTitle(title_->toPlainText().toStdString()); });
    connect(language_, &QLineEdit::textEdited, this,
            [this](const QString& typed) { draft_.setLanguage(typed.toStdString()); });
    return document_;
}

QGroupBox* Inspector::makeStructureDraft() {
    structureDraft_ = inspectorSection(tr("Structure draft"), this);
    structureDraft_->setObjectName(QStringLiteral("inspector.structureDraft"));
    auto* column = new QVBoxLayout(structureDraft_);
    auto* form = new QFormLayout;
    draftRole_ = new QLabel(structureDraft_);
    draftTitle_ = inspectorValue(structureDraft_);
    form->addRow(draftRole_, draftTitle_);
    draftPageLabel_ = new QLabel(tr("Page"), structureDraft_);
    draftPage_ = inspectorValue(structureDraft_);
    form->addRow(draftPageLabel_, draftPage_);
    column->addLayout(form);
    column->addWidget(inspectorCaption(tr("These tags are a draft until you validate. Edit roles, "
                                          "descriptions and reading order in the workspace."),
                                       structureDraft_));
    editStructure_ = new QPushButton(tr("Edit structure draft\u2026"), structureDraft_);
    editStructure_->setObjectName(QStringLiteral("inspector.editStructure"));
    column->addWidget(editStructure_, 0, Qt::AlignLeft);
    connect(editStructure_, &QPushButton::clicked, this,
            [this] { editor_.setShowStructure(true); });
    return structureDraft_;
}

QGroupBox* Inspector::makeElement() {
    element_ = inspectorSection(tr("Selected element"), this);
    element_->setObjectName(QStringLiteral("inspector.element"));
    auto* column = new QVBoxLayout(element_);
    auto* form = new QFormLayout;
    content_ = inspectorValue(element_);
    content_->setObjectName(QStringLiteral("inspector.content"));
    form->addRow(tr("Content"), content_);
    pageLabel_ = new QLabel(tr("Page"), element_);
    page_ = inspectorValue(element_);
    form->addRow(pageLabel_, page_);
    roleLabel_ = new QLabel(tr("Role"), element_);
    role_ = new QComboBox(element_);
    role_->setObjectName(QStringLiteral("inspector.role"));
    role_->setAccessibleName(tr("Role"));
    roleLabel_->setBuddy(role_);
    form->addRow(roleLabel_, role_);
    column->addLayout(form);

    altBlock_ = new QWidget(element_);
    auto* alt = new QVBoxLayout(altBlock_);
    alt->setContentsMargins(0, 0, 0, 0);
    alt->setSpacing(8);
    auto* heading = new QLabel(tr("Alternative text"), altBlock_);
    QFont medium = TextStyle::callout(heading->font());
    medium.setWeight(QFont::Medium);
    heading->setFont(medium);
    alt->addWidget(heading);
    alt_ = inspectorEditor(altEditorHeight, tr("Element description"), altBlock_);
    alt_->setObjectName(QStringLiteral("inspector.alt"));
    alt->addWidget(alt_);
    alt->addWidget(
        inspectorCaption(tr("Describe the information and purpose of this element."), altBlock_));
    column->addWidget(altBlock_);

    auto* languageForm = new QFormLayout;
    nodeLanguage_ = new QLineEdit(element_);
    nodeLanguage_->setObjectName(QStringLiteral("inspector.nodeLanguage"));
    nodeLanguage_->setPlaceholderText(tr("Inherit"));
    nodeLanguage_->setAccessibleName(tr("Selected element language"));
    languageForm->addRow(tr("Language"), nodeLanguage_);
    column->addLayout(languageForm);
    languageIssue_ = new QLabel(element_);
    languageIssue_->setObjectName(QStringLiteral("inspector.languageIssue"));
    languageIssue_->setWordWrap(true);
    languageIssue_->setFont(TextStyle::callout(languageIssue_->font()));
    tintText(*languageIssue_, Brand::warning, palette());
    column->addWidget(languageIssue_);

    mathmlGroup_ =
        new DisclosureGroup(tr("MathML (for PDF/UA-2 readers)"), QString(), std::nullopt, element_);
    mathml_ =
        inspectorEditor(mathmlEditorHeight, tr("MathML for the selected formula"), mathmlGroup_);
    mathml_->setObjectName(QStringLiteral("inspector.mathml"));
    mathml_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mathmlGroup_->content().addWidget(mathml_);
    mathmlGroup_->content().addWidget(
        inspectorCaption(tr("Paste the formula as MathML, starting with <math>. It is "
                            "attached to this element for readers that support it. "
                            "Alternative text is still needed."),
                         mathmlGroup_));
    column->addWidget(mathmlGroup_);

    auto* replacement =
        new DisclosureGroup(tr("Replacement text"), QString(), std::nullopt, element_);
    actualText_ = inspectorEditor(actualTextEditorHeight, tr("Selected element replacement text"),
                                  replacement);
    actualText_->setObjectName(QStringLiteral("inspector.actualText"));
    replacement->content().addWidget(actualText_);
    replacement->content().addWidget(
        inspectorCaption(tr("An accurate textual equivalent. It can suppress child "
                            "content; verify the spoken result."),
                         replacement));
    column->addWidget(replacement);

    connect(role_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < roleOptions_.size())
            draft_.setRole(roleOptions_[static_cast<std::size_t>(index)].value);
    });
    connect(alt_, &QPlainTextEdit::textChanged, this,
            [this] { draft_.setAlt(alt_->toPlainText().toStdString()); });
    connect(nodeLanguage_, &QLineEdit::textEdited, this,
            [this](const QString& typed) { draft_.setNodeLanguage(typed.toStdString()); });
    connect(mathml_, &QPlainTextEdit::textChanged, this,
            [this] { draft_.setMathml(mathml_->toPlainText().toStdString()); });
    connect(actualText_, &QPlainTextEdit::textChanged, this,
            [this] { draft_.setActualText(actualText_->toPlainText().toStdString()); });
    return element_;
}

QGroupBox* Inspector::makeTable() {
    table_ = inspectorSection(tr("Table relationships"), this);
    table_->setObjectName(QStringLiteral("inspector.table"));
    auto* column = new QVBoxLayout(table_);
    auto* form = new QFormLayout;
    scope_ = new QComboBox(table_);
    scope_->setObjectName(QStringLiteral("inspector.scope"));
    scope_->setAccessibleName(tr("Header scope"));
    form->addRow(tr("Header scope"), scope_);
    rowsTitle_ = new QLabel(table_);
    rows_ = new QSpinBox(table_);
    rows_->setObjectName(QStringLiteral("inspector.rowSpan"));
    rowsTitle_->setBuddy(rows_);
    form->addRow(rowsTitle_, rows_);
    columnsTitle_ = new QLabel(table_);
    columns_ = new QSpinBox(table_);
    columns_->setObjectName(QStringLiteral("inspector.colSpan"));
    columnsTitle_->setBuddy(columns_);
    form->addRow(columnsTitle_, columns_);
    column->addLayout(form);

    auto* headers = new DisclosureGroup(tr("Explicit headers"), QString(), std::nullopt, table_);
    headers->setObjectName(QStringLiteral("inspector.headers"));
    noCandidates_ = inspectorCaption(tr("Mark header cells first."), headers);
    headers->content().addWidget(noCandidates_);
    auto* toggles = new QWidget(headers);
    toggleList_ = new QVBoxLayout(toggles);
    toggleList_->setContentsMargins(0, 0, 0, 0);
    headers->content().addWidget(toggles);
    unresolvedCaption_ = inspectorCaption(tr("Some existing references are unresolved."), headers);
    headers->content().addWidget(unresolvedCaption_);
    clearUnresolved_ = new QPushButton(tr("Clear unresolved references"), headers);
    clearUnresolved_->setObjectName(QStringLiteral("inspector.clearUnresolved"));
    headers->content().addWidget(clearUnresolved_);
    column->addWidget(headers);

    connect(scope_, &QComboBox::activated, this, [this](int index) {
        const auto& options = InspectorPresentation::scopeOptions();
        if (index >= 0 && static_cast<std::size_t>(index) < options.size())
            draft_.setScope(options[static_cast<std::size_t>(index)].value);
    });
    connect(rows_, &QSpinBox::valueChanged, this, [this](int span) { draft_.setRowSpan(span); });
    connect(columns_, &QSpinBox::valueChanged, this, [this](int span) { draft_.setColSpan(span); });
    connect(clearUnresolved_, &QPushButton::clicked, this, [this] {
        draft_.setHeaders(InspectorPresentation::clearingUnresolved(draft_.headers()));
    });
    return table_;
}

QGroupBox* Inspector::makeReadingOrder() {
    readingOrder_ = inspectorSection(tr("Reading order"), this);
    readingOrder_->setObjectName(QStringLiteral("inspector.readingOrder"));
    auto* column = new QVBoxLayout(readingOrder_);
    auto* row = new QHBoxLayout;
    earlier_ = new QPushButton(symbol(QStringLiteral("go-up"), QStyle::SP_ArrowUp), tr("Earlier"),
                               readingOrder_);
    earlier_->setObjectName(QStringLiteral("inspector.earlier"));
    later_ = new QPushButton(symbol(QStringLiteral("go-down"), QStyle::SP_ArrowDown), tr("Later"),
                             readingOrder_);
    later_->setObjectName(QStringLiteral("inspector.later"));
    row->addWidget(earlier_);
    row->addWidget(later_);
    column->addLayout(row);
    column->addWidget(
        inspectorCaption(tr("Moves among siblings. Page appearance stays intact."), readingOrder_));
    connect(earlier_, &QPushButton::clicked, this, [this] { editor_.moveSelected(-1); });
    connect(later_, &QPushButton::clicked, this, [this] { editor_.moveSelected(1); });
    return readingOrder_;
}

QWidget* Inspector::makeReference() {
    auto* group = new DisclosureGroup(tr("Structure reference"), QString(), std::nullopt, this);
    group->setObjectName(QStringLiteral("inspector.reference"));
    referenceID_ = copyableIdentifier(group);
    referenceID_->setAccessibleName(tr("Structure reference"));
    group->content().addWidget(referenceID_);
    reference_ = group;
    return reference_;
}

QGroupBox* Inspector::makeEvidence() {
    evidence_ = inspectorSection(tr("Evidence"), this);
    evidence_->setObjectName(QStringLiteral("inspector.evidence"));
    auto* column = new QVBoxLayout(evidence_);
    auto* status = new QHBoxLayout;
    status->addWidget(new SymbolLabel(
        symbol(QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView), 16, evidence_));
    evidenceStatus_ = new QLabel(evidence_);
    evidenceStatus_->setFont(TextStyle::callout(evidenceStatus_->font()));
    status->addWidget(evidenceStatus_, 1);
    column->addLayout(status);
    auto* form = new QFormLayout;
    reviewRecorded_ = inspectorValue(evidence_);
    reviewRecorded_->setObjectName(QStringLiteral("inspector.reviewRecorded"));
    form->addRow(tr("Review recorded"), reviewRecorded_);
    column->addLayout(form);
    review_ = new QPushButton(tr("Continue accessibility review\u2026"), evidence_);
    review_->setObjectName(QStringLiteral("inspector.review"));
    column->addWidget(review_, 0, Qt::AlignLeft);
    report_ = new QPushButton(tr("Save report\u2026"), evidence_);
    report_->setObjectName(QStringLiteral("inspector.report"));
    column->addWidget(report_, 0, Qt::AlignLeft);
    auto* fingerprint =
        new DisclosureGroup(tr("Exact file fingerprint"), QString(), std::nullopt, evidence_);
    fingerprint_ = copyableIdentifier(fingerprint);
    fingerprint_->setAccessibleName(tr("Exact file fingerprint"));
    fingerprint->content().addWidget(fingerprint_);
    column->addWidget(fingerprint);
    column->addWidget(
        inspectorCaption(tr("Human review and reader testing are still required."), evidence_));
    connect(review_, &QPushButton::clicked, this, [this] { editor_.setShowReview(true); });
    connect(report_, &QPushButton::clicked, this, [this] { editor_.exportReport(false); });
    return evidence_;
}

QGroupBox* Inspector::makeNextStep() {
    nextStep_ = inspectorSection(tr("Next step"), this);
    nextStep_->setObjectName(QStringLiteral("inspector.nextStep"));
    auto* column = new QVBoxLayout(nextStep_);
    column->addWidget(
        inspectorCaption(tr("Validate to create a separate PDF and check it locally."), nextStep_));
    return nextStep_;
}

QWidget* Inspector::makeBottomBar() {
    auto* bar = new QWidget(this);
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(9);
    apply_ = new QPushButton(tr("Apply to draft"), bar);
    apply_->setObjectName(QStringLiteral("inspector.apply"));
    AccentStyle::apply(*apply_);
    column->addWidget(apply_);
    status_ = new QLabel(bar);
    status_->setObjectName(QStringLiteral("inspector.status"));
    TextStyle::secondaryCaption(*status_);
    column->addWidget(status_);
    connect(apply_, &QPushButton::clicked, this,
            [this] { draft_.commit(editor_, editor_.selectedNode()); });
    return bar;
}

void Inspector::sync() {
    const InspectorPresentation shown = presentation();
    const InspectorDraft::Fields& typed = draft_.current();

    roleCaption_->setText(fromStd(shown.roleCaption));
    barriers_->setVisible(shown.barriers.has_value());
    barrierText_->setText(fromStd(shown.barriers.value_or(std::string())));

    document_->setEnabled(shown.editable);
    {
        const QSignalBlocker titleBlocker(title_);
        const QSignalBlocker languageBlocker(language_);
        showTyped(*title_, typed.title);
        showTyped(*language_, typed.language);
    }

    structureDraft_->setVisible(shown.structureDraft);
    draftRole_->setVisible(shown.draftElement.has_value());
    draftTitle_->setVisible(shown.draftElement.has_value());
    if (shown.draftElement) {
        draftRole_->setText(fromStd(shown.draftElement->first));
        draftTitle_->setText(fromStd(shown.draftElement->second));
    }
    draftPageLabel_->setVisible(shown.draftPage.has_value());
    draftPage_->setVisible(shown.draftPage.has_value());
    draftPage_->setText(fromStd(shown.draftPage.value_or(std::string())));
    editStructure_->setEnabled(shown.editStructureEnabled);

    syncElement(shown);
    syncTable(shown);

    evidence_->setVisible(shown.evidence);
    nextStep_->setVisible(!shown.evidence);
    evidenceStatus_->setText(fromStd(shown.evidenceStatus));
    reviewRecorded_->setText(fromStd(shown.reviewRecorded.second));
    review_->setEnabled(shown.reviewEnabled);
    report_->setEnabled(shown.reportEnabled);
    fingerprint_->setText(fromStd(shown.fingerprint));

    apply_->setEnabled(shown.applyEnabled);
    status_->setText(fromStd(shown.status));
}

void Inspector::syncElement(const InspectorPresentation& shown) {
    element_->setVisible(shown.element);
    readingOrder_->setVisible(shown.readingOrder);
    reference_->setVisible(shown.element);
    if (!shown.element)
        return;
    const InspectorDraft::Fields& typed = draft_.current();
    content_->setText(fromStd(shown.content));
    pageLabel_->setVisible(shown.page.has_value());
    page_->setVisible(shown.page.has_value());
    page_->setText(fromStd(shown.page.value_or(std::string())));
    roleLabel_->setVisible(shown.showRole);
    role_->setVisible(shown.showRole);
    altBlock_->setVisible(shown.showAlt);
    mathmlGroup_->setVisible(shown.showMathml);
    for (QWidget* control : std::initializer_list<QWidget*>{role_, alt_, nodeLanguage_, mathml_,
                                                            actualText_, earlier_, later_})
        control->setEnabled(shown.editable);
    roleOptions_ = shown.roleOptions;
    const QSignalBlocker roleBlocker(role_);
    const QSignalBlocker altBlocker(alt_);
    const QSignalBlocker languageBlocker(nodeLanguage_);
    const QSignalBlocker mathmlBlocker(mathml_);
    const QSignalBlocker actualBlocker(actualText_);
    showChoices(*role_, roleOptions_, shown.roleIndex);
    showTyped(*alt_, typed.alt);
    showTyped(*nodeLanguage_, typed.nodeLanguage);
    // The field's description carries the issue too, so it is heard where the fix is typed.
    const QString languageIssue = fromStd(shown.languageIssue.value_or(std::string()));
    languageIssue_->setVisible(!languageIssue.isEmpty());
    languageIssue_->setText(languageIssue.isEmpty() ? QString()
                                                    : QStringLiteral("\u26A0 ") + languageIssue);
    nodeLanguage_->setAccessibleDescription(languageIssue);
    showTyped(*mathml_, typed.mathml);
    showTyped(*actualText_, typed.actualText);
    referenceID_->setText(fromStd(shown.reference));
}

void Inspector::syncTable(const InspectorPresentation& shown) {
    table_->setVisible(shown.table);
    if (!shown.table)
        return;
    table_->setEnabled(shown.editable);
    scope_->setEnabled(shown.scopeEnabled);
    const QSignalBlocker scopeBlocker(scope_);
    const QSignalBlocker rowsBlocker(rows_);
    const QSignalBlocker columnsBlocker(columns_);
    showChoices(*scope_, InspectorPresentation::scopeOptions(), shown.scopeIndex);
    rowsTitle_->setText(fromStd(shown.rowsTitle));
    rows_->setAccessibleName(fromStd(shown.rowsTitle));
    showSpanValue(*rows_, shown.rowRange, draft_.rowSpan());
    columnsTitle_->setText(fromStd(shown.columnsTitle));
    columns_->setAccessibleName(fromStd(shown.columnsTitle));
    showSpanValue(*columns_, shown.columnRange, draft_.colSpan());
    noCandidates_->setVisible(shown.noCandidates);
    syncHeaderToggles(shown);
    unresolvedCaption_->setVisible(shown.unresolved);
    clearUnresolved_->setVisible(shown.unresolved);
}

void Inspector::syncHeaderToggles(const InspectorPresentation& shown) {
    const auto sameCells = [&] {
        if (shownToggles_.size() != shown.headerToggles.size())
            return false;
        for (std::size_t i = 0; i < shownToggles_.size(); ++i) {
            if (shownToggles_[i].id != shown.headerToggles[i].id ||
                shownToggles_[i].title != shown.headerToggles[i].title)
                return false;
        }
        return true;
    };
    if (!sameCells()) {
        for (QCheckBox* toggle : toggles_)
            delete toggle;
        toggles_.clear();
        for (const auto& cell : shown.headerToggles) {
            auto* toggle = new QCheckBox(fromStd(cell.title));
            toggle->setAccessibleName(fromStd(cell.title));
            toggleList_->addWidget(toggle);
            connect(toggle, &QCheckBox::toggled, this,
                    [this, id = cell.id](bool on) { toggleHeader(id, on); });
            toggles_.push_back(toggle);
        }
    }
    shownToggles_ = shown.headerToggles;
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        const QSignalBlocker blocker(toggles_[i]);
        toggles_[i]->setChecked(shown.headerToggles[i].on);
    }
}

void Inspector::toggleHeader(const std::string& id, bool on) {
    std::set<std::string> headers = draft_.headers();
    if (on)
        headers.insert(id);
    else
        headers.erase(id);
    draft_.setHeaders(std::move(headers));
}

} // namespace pelorin
