#include "Pelorin/ui/review/ReviewWorkspace.h"

#include "Pelorin/model/review/ReviewHost.h"
#include "Pelorin/model/review/ReviewWorkspaceModel.h"
#include "Pelorin/model/review/StatementWorkspaceModel.h"
#include "Pelorin/ui/review/ReviewCriterionDelegate.h"
#include "Pelorin/ui/review/StatementWorkspace.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/DisclosureAccessible.h"
#include "Pelorin/ui/widgets/Divider.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/sheets/FittedSheet.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"
#include "core/evidence/ReviewCatalog.h"
#include "core/evidence/ReviewerSignOff.h"

#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin {

namespace {

QString fromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A caption in the secondary colour.
QLabel* reviewCaption(const QString& text, QWidget* parent) {
    QLabel* label = wrappingLabel(text, parent);
    TextStyle::secondaryCaption(*label);
    return label;
}

// Sets a line edit's text only when it differs, so the cursor stays where the person types.
void showText(QLineEdit& field, const std::string& text) {
    const QString wanted = QString::fromStdString(text);
    if (field.text() != wanted) {
        const QSignalBlocker quiet(&field);
        field.setText(wanted);
    }
}

QLineEdit* reviewField(const QString& placeholder, const QString& name, const char* id,
                       QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(name);
    field->setObjectName(QString::fromLatin1(id));
    field->setClearButtonEnabled(false);
    return field;
}

} // namespace

ReviewWorkspace::ReviewWorkspace(std::shared_ptr<ReviewHost> host, Announcer& announcer,
                                 std::function<void()> close, QWidget* parent)
    : QWidget(parent), host_(std::move(host)),
      model_(std::make_unique<ReviewWorkspaceModel>(*host_, QLocale().name().toStdString())),
      announcer_(announcer), close_(std::move(close)) {
    setObjectName(QStringLiteral("review"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SheetHeader(tr(ReviewWorkspaceModel::title),
                                      tr(ReviewWorkspaceModel::subtitle),
                                      QStringLiteral("checkbox"), close_, this));
    column->addWidget(makeSummary());
    pdfa_ = wrappingLabel(QString(), this);
    pdfa_->setObjectName(QStringLiteral("review.pdfa"));
    pdfa_->setFont(TextStyle::caption(pdfa_->font()));
    pdfa_->setContentsMargins(24, 0, 24, 14);
    column->addWidget(pdfa_);
    column->addWidget(divider(this));
    column->addWidget(makeColumns(), 1);
    signOffDivider_ = divider(this);
    column->addWidget(signOffDivider_);
    column->addWidget(makeSignOff());
    column->addWidget(divider(this));
    QLabel* footer = reviewCaption(tr(ReviewWorkspaceModel::footer), this);
    footer->setObjectName(QStringLiteral("review.footer"));
    footer->setContentsMargins(14, 14, 14, 14);
    column->addWidget(footer);

    connect(model_.get(), &ReviewWorkspaceModel::changed, this, &ReviewWorkspace::refresh);
    refresh();
}

ReviewWorkspace::~ReviewWorkspace() {
    // An alert or nested sheet that goes with this sheet answers nothing.
    if (alert_)
        alert_->disconnect(this);
    if (statementSheet_)
        statementSheet_->disconnect(this);
}

QWidget* ReviewWorkspace::makeSummary() {
    summaryBar_ = new QWidget(this);
    auto* row = new QHBoxLayout(summaryBar_);
    summary_ = new QLabel(summaryBar_);
    summary_->setObjectName(QStringLiteral("review.summary"));
    QFont digits = TextStyle::caption(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    summary_->setFont(digits);
    row->addWidget(summary_);
    row->addStretch(1);
    gateTitle_ = new QLabel(summaryBar_);
    gateTitle_->setObjectName(QStringLiteral("review.gate"));
    TextStyle::secondaryCaption(*gateTitle_);
    row->addWidget(gateTitle_);
    statementButton_ = new QPushButton(tr("Statement draft…"), summaryBar_);
    statementButton_->setObjectName(QStringLiteral("review.statement"));
    row->addWidget(statementButton_);
    connect(statementButton_, &QPushButton::clicked, this,
            [this] { model_->setStatementShown(true); });
    return summaryBar_;
}

QWidget* ReviewWorkspace::makeColumns() {
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);

    auto* criteria = new QWidget(split);
    criteria->setMinimumWidth(250);
    criteria->setMaximumWidth(330);
    auto* left = new QVBoxLayout(criteria);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    search_ = new QLineEdit(criteria);
    search_->setObjectName(QStringLiteral("review.search"));
    search_->setPlaceholderText(tr(ReviewWorkspaceModel::searchPlaceholder));
    search_->setAccessibleName(tr(ReviewWorkspaceModel::searchPlaceholder));
    search_->setClearButtonEnabled(true);
    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(12, 12, 12, 12);
    searchRow->addWidget(search_);
    left->addLayout(searchRow);
    list_ = new QListWidget(criteria);
    list_->setObjectName(QStringLiteral("review.criteria"));
    list_->setAccessibleName(tr("Review items"));
    list_->setWordWrap(true);
    list_->setUniformItemSizes(false);
    list_->setItemDelegate(new ReviewCriterionDelegate(list_));
    list_->setFrameShape(QFrame::NoFrame);
    left->addWidget(list_, 1);
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_->setSearch(text.toStdString()); });
    // The selection follows the row the person selects, not the current row: Tab into a list
    // whose selected item is hidden makes its first row current, to show the focus there, but
    // leaves the selection and the detail pane where they are.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = list_->selectedItems();
        if (!chosen.isEmpty())
            model_->setSelected(chosen.front()->data(Qt::UserRole).toString().toStdString());
    });

    auto* scroll = new QScrollArea(split);
    scroll->setObjectName(QStringLiteral("review.detail"));
    holdsControls(*scroll);
    scroll->setMinimumWidth(450);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(makeDetail());
    split->addWidget(criteria);
    split->addWidget(scroll);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({280, 640});
    return split;
}

QWidget* ReviewWorkspace::makeDetail() {
    auto* detail = new QWidget;
    auto* stack = new QVBoxLayout(detail);
    stack->setContentsMargins(26, 26, 26, 26);
    stack->setSpacing(18);

    category_ = reviewCaption(QString(), detail);
    QFont strong = category_->font();
    strong.setWeight(QFont::DemiBold);
    category_->setFont(strong);
    stack->addWidget(category_);
    title_ = new HeadingLabel(QString(), detail);
    title_->setObjectName(QStringLiteral("review.title"));
    title_->setWordWrap(true);
    QFont heading = TextStyle::title3(title_->font());
    heading.setWeight(QFont::DemiBold);
    title_->setFont(heading);
    stack->addWidget(title_);
    guidance_ = wrappingLabel(QString(), detail);
    guidance_->setObjectName(QStringLiteral("review.guidance"));
    stack->addWidget(guidance_);
    QLabel* assess = wrappingLabel(tr(ReviewWorkspaceModel::assessNote), detail);
    assess->setFont(TextStyle::callout(assess->font()));
    TextStyle::secondary(*assess);
    stack->addWidget(assess);
    stack->addWidget(divider(detail));

    auto* resultRow = new QHBoxLayout;
    auto* resultLabel = new QLabel(tr("Review result"), detail);
    status_ = new QComboBox(detail);
    status_->setObjectName(QStringLiteral("review.status"));
    status_->setAccessibleName(tr("Review result"));
    resultLabel->setBuddy(status_);
    resultRow->addWidget(resultLabel);
    resultRow->addWidget(status_, 1);
    stack->addLayout(resultRow);
    connect(status_, &QComboBox::activated, this, [this](int index) {
        model_->setStatus(status_->itemData(index).toString().toStdString());
    });

    auto labelled = [&](const QString& caption, QLineEdit* field) {
        auto* group = new QVBoxLayout;
        group->setSpacing(6);
        QLabel* label = reviewCaption(caption, detail);
        label->setBuddy(field);
        group->addWidget(label);
        group->addWidget(field);
        stack->addLayout(group);
    };
    reviewer_ = reviewField(tr("Reviewer name"), tr("Reviewer name"), "review.reviewer", detail);
    labelled(tr("Reviewer name"), reviewer_);
    method_ = reviewField(tr("Test method, tools and versions"),
                          tr("Review method and tool versions"), "review.method", detail);
    labelled(tr("Test method, tools and versions"), method_);
    connect(reviewer_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_->setReviewer(text.toStdString()); });
    connect(method_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_->setMethod(text.toStdString()); });

    auto* evidenceLabel = new QLabel(tr("Evidence, page coverage and findings"), detail);
    QFont medium = TextStyle::callout(evidenceLabel->font());
    medium.setWeight(QFont::Medium);
    evidenceLabel->setFont(medium);
    stack->addWidget(evidenceLabel);
    notes_ = new QPlainTextEdit(detail);
    notes_->setObjectName(QStringLiteral("review.notes"));
    notes_->setAccessibleName(tr("Review evidence and applicability reason"));
    notes_->setTabChangesFocus(true);
    notes_->setMinimumHeight(160);
    evidenceLabel->setBuddy(notes_);
    stack->addWidget(notes_);
    connect(notes_, &QPlainTextEdit::textChanged, this,
            [this] { model_->setNotes(notes_->toPlainText().toStdString()); });

    record_ = new QPushButton(tr("Record review for this PDF"), detail);
    record_->setObjectName(QStringLiteral("review.record"));
    AccentStyle::apply(*record_);
    auto* recordRow = new QHBoxLayout;
    recordRow->addWidget(record_);
    recordRow->addStretch(1);
    stack->addLayout(recordRow);
    connect(record_, &QPushButton::clicked, this, [this] {
        savedShown_ = false;
        model_->recordReview();
    });

    saved_ = new QWidget(detail);
    saved_->setObjectName(QStringLiteral("review.saved"));
    auto* savedRow = new QHBoxLayout(saved_);
    savedRow->setContentsMargins(0, 0, 0, 0);
    savedRow->addWidget(new SymbolLabel(
        symbol(QStringLiteral("emblem-ok"), QStyle::SP_DialogApplyButton, Brand::success), 16,
        saved_));
    auto* savedText = new QLabel(tr(ReviewWorkspaceModel::savedLine), saved_);
    savedText->setFont(TextStyle::callout(savedText->font()));
    savedRow->addWidget(savedText, 1);
    stack->addWidget(saved_);

    lastRecorded_ = reviewCaption(QString(), detail);
    lastRecorded_->setObjectName(QStringLiteral("review.last"));
    stack->addWidget(lastRecorded_);
    hash_ = reviewCaption(QString(), detail);
    hash_->setObjectName(QStringLiteral("review.hash"));
    hash_->setFont(TextStyle::caption(
        TextStyle::caption(QFontDatabase::systemFont(QFontDatabase::FixedFont))));
    hash_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    stack->addWidget(hash_);

    // A disclosure group: a checkable tool button over the observations, hidden at first.
    observations_ = new QWidget(detail);
    observations_->setObjectName(QStringLiteral("review.observations"));
    auto* group = new QVBoxLayout(observations_);
    group->setContentsMargins(0, 0, 0, 0);
    observationsToggle_ = new QToolButton(observations_);
    observationsToggle_->setObjectName(QStringLiteral("review.observations.toggle"));
    observationsToggle_->setCheckable(true);
    observationsToggle_->setAutoRaise(true);
    observationsToggle_->setFocusPolicy(Qt::StrongFocus);
    observationsToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    observationsToggle_->setArrowType(Qt::RightArrow);
    readAsDisclosure(*observationsToggle_);
    group->addWidget(observationsToggle_, 0, Qt::AlignLeft);
    auto* shown = new QWidget(observations_);
    shown->setVisible(false);
    auto* shownColumn = new QVBoxLayout(shown);
    shownColumn->setContentsMargins(0, 0, 0, 0);
    shownColumn->addWidget(reviewCaption(tr(ReviewWorkspaceModel::observationsNote), shown));
    observationList_ = new QWidget(shown);
    auto* entries = new QVBoxLayout(observationList_);
    entries->setContentsMargins(0, 0, 0, 0);
    shownColumn->addWidget(observationList_);
    group->addWidget(shown);
    connect(observationsToggle_, &QToolButton::toggled, this, [this, shown](bool open) {
        observationsToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        shown->setVisible(open);
    });
    stack->addWidget(observations_);
    stack->addStretch(1);
    return detail;
}

QWidget* ReviewWorkspace::makeSignOff() {
    signOff_ = new QWidget(this);
    signOff_->setObjectName(QStringLiteral("review.signoff"));
    auto* stack = new QVBoxLayout(signOff_);
    stack->setContentsMargins(24, 10, 24, 10);
    stack->setSpacing(6);
    signOffLabels_ = new QVBoxLayout;
    signOffLabels_->setSpacing(6);
    stack->addLayout(signOffLabels_);
    auto* row = new QHBoxLayout;
    signOffName_ = reviewField(tr("Reviewer name"), tr("Sign-off reviewer name"),
                               "review.signoff.name", signOff_);
    signOffRole_ = reviewField(tr("Role"), tr("Sign-off role"), "review.signoff.role", signOff_);
    signOffNotes_ = reviewField(tr("Notes (optional)"), tr("Sign-off notes (optional)"),
                                "review.signoff.notes", signOff_);
    signOffButton_ = new QPushButton(tr("Sign off this exact PDF"), signOff_);
    signOffButton_->setObjectName(QStringLiteral("review.signoff.button"));
    row->addWidget(signOffName_, 1);
    row->addWidget(signOffRole_, 1);
    row->addWidget(signOffNotes_, 1);
    row->addWidget(signOffButton_);
    stack->addLayout(row);
    QLabel* statement = reviewCaption(fromStd(ReviewerSignOff::statementText), signOff_);
    statement->setFont(TextStyle::caption(statement->font()));
    stack->addWidget(statement);
    connect(signOffName_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_->setSignOffName(text.toStdString()); });
    connect(signOffRole_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_->setSignOffRole(text.toStdString()); });
    connect(signOffNotes_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_->setSignOffNotes(text.toStdString()); });
    connect(signOffButton_, &QPushButton::clicked, this, [this] { model_->signOff(); });
    return signOff_;
}

void ReviewWorkspace::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The sheet shows the document's errors itself, under its own title.
    window()->setProperty("showsDocumentErrors", true);
    if (started_)
        return;
    started_ = true;
    model_->start();
}

void ReviewWorkspace::refresh() {
    const std::optional<std::string> summary = model_->summary();
    summaryBar_->setVisible(summary.has_value());
    if (summary) {
        summaryBar_->layout()->setContentsMargins(24, 0, 24, model_->summaryBottomSpace());
        summary_->setText(QString::fromStdString(*summary));
        gateTitle_->setText(QString::fromStdString(model_->gateTitle()));
    }
    statementButton_->setEnabled(model_->canOpenStatement());
    const std::optional<std::string> pdfa = model_->pdfaLine();
    pdfa_->setVisible(pdfa.has_value());
    pdfa_->setText(pdfa ? QString::fromStdString(*pdfa) : QString());
    showText(*search_, model_->search());
    refreshList();
    refreshDetail();
    refreshSignOff();
    refreshAlert();
    refreshStatement();
}

void ReviewWorkspace::refreshList() {
    const std::vector<const ReviewCriterion*>& visible = model_->visibleCriteria();
    std::vector<std::string> ids;
    for (const ReviewCriterion* criterion : visible)
        ids.emplace_back(criterion->id);
    const QSignalBlocker quiet(list_);
    if (ids != shownIDs_) {
        list_->clear();
        for (const std::string& id : ids) {
            auto* item = new QListWidgetItem(list_);
            item->setData(Qt::UserRole, QString::fromStdString(id));
        }
        shownIDs_ = ids;
    }
    for (int row = 0; row < list_->count(); ++row) {
        const ReviewCriterion& criterion = *visible[static_cast<std::size_t>(row)];
        const QString title = fromStd(criterion.title);
        const QString caption = QString::fromStdString(model_->rowCaption(criterion));
        QListWidgetItem* item = list_->item(row);
        item->setText(title);
        item->setData(ReviewCriterionDelegate::captionRole, caption);
        item->setData(Qt::AccessibleTextRole, title + QStringLiteral(", ") + caption);
        if (criterion.id == model_->selected())
            list_->setCurrentItem(item);
    }
    if (!list_->currentItem() ||
        list_->currentItem()->data(Qt::UserRole).toString().toStdString() != model_->selected())
        list_->setCurrentItem(nullptr);
}

void ReviewWorkspace::refreshDetail() {
    const ReviewCriterion& criterion = model_->criterion();
    category_->setText(fromStd(criterion.category).toUpper());
    title_->setText(fromStd(criterion.title));
    guidance_->setText(fromStd(criterion.guidance));
    {
        const QSignalBlocker quiet(status_);
        status_->clear();
        for (const ReviewWorkspaceModel::StatusOption& option : model_->statusOptions())
            status_->addItem(tr(option.label), QString::fromLatin1(option.code));
        status_->setCurrentIndex(status_->findData(QString::fromStdString(model_->status())));
    }
    showText(*reviewer_, model_->reviewer());
    showText(*method_, model_->method());
    const QString notes = QString::fromStdString(model_->notes());
    if (notes_->toPlainText() != notes) {
        const QSignalBlocker quiet(notes_);
        notes_->setPlainText(notes);
    }
    record_->setEnabled(model_->canRecord());
    // The confirmation is spoken each time a record action adds a record.
    if (model_->recorded() && !savedShown_)
        announcer_.announce(tr(ReviewWorkspaceModel::savedLine));
    savedShown_ = model_->recorded();
    saved_->setVisible(savedShown_);
    const std::optional<std::string> last = model_->lastRecordedLine();
    lastRecorded_->setVisible(last.has_value());
    lastRecorded_->setText(last ? QString::fromStdString(*last) : QString());
    const std::optional<std::string> hash = model_->outputHashLine();
    hash_->setVisible(hash.has_value());
    hash_->setText(hash ? QString::fromStdString(*hash) : QString());
    refreshObservations();
}

void ReviewWorkspace::refreshObservations() {
    std::vector<AgentObservation> listed = model_->observations();
    observations_->setVisible(!listed.empty());
    const QString title = QString::fromStdString(model_->observationsTitle());
    observationsToggle_->setText(title);
    observationsToggle_->setAccessibleName(title);
    if (listed == shownObservations_)
        return;
    shownObservations_ = std::move(listed);
    QLayout* entries = observationList_->layout();
    while (QLayoutItem* item = entries->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const AgentObservation& observation : shownObservations_) {
        auto* entry = new QWidget(observationList_);
        auto* lines = new QVBoxLayout(entry);
        lines->setContentsMargins(0, 8, 0, 8);
        lines->setSpacing(4);
        QLabel* notes = wrappingLabel(QString::fromStdString(observation.notes), entry);
        notes->setFont(TextStyle::callout(notes->font()));
        notes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        lines->addWidget(notes);
        lines->addWidget(reviewCaption(
            QString::fromStdString(ReviewWorkspaceModel::observationCaption(observation)), entry));
        entries->addWidget(entry);
    }
}

void ReviewWorkspace::refreshSignOff() {
    const bool shown = model_->showsSignOff();
    signOffDivider_->setVisible(shown);
    signOff_->setVisible(shown);
    if (!shown)
        return;
    showText(*signOffName_, model_->signOffName());
    showText(*signOffRole_, model_->signOffRole());
    showText(*signOffNotes_, model_->signOffNotes());
    signOffButton_->setEnabled(model_->canSignOff());
    std::vector<std::string> labels = model_->signOffLabels();
    if (labels == shownSignOffs_)
        return;
    shownSignOffs_ = std::move(labels);
    while (QLayoutItem* item = signOffLabels_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const std::string& text : shownSignOffs_) {
        auto* line = new QWidget(signOff_);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new SymbolLabel(
            symbol(QStringLiteral("document-edit"), QStyle::SP_FileDialogDetailedView), 14, line));
        auto* label = new QLabel(QString::fromStdString(text), line);
        label->setFont(TextStyle::caption(label->font()));
        row->addWidget(label, 1);
        signOffLabels_->addWidget(line);
    }
}

void ReviewWorkspace::refreshAlert() {
    // The alert opens over the sheet, so not before the sheet is shown.
    const std::optional<std::string>& error = model_->alert();
    if (!started_)
        return;
    if (!error) {
        if (alert_)
            alert_->done(QMessageBox::Ok);
        return;
    }
    const QString message = QString::fromStdString(*error);
    if (alert_) {
        alert_->setInformativeText(message);
        return;
    }
    // Over the statement sheet while it is open, so the alert is never hidden behind it.
    QWidget* over = statementSheet_ ? static_cast<QWidget*>(statementSheet_) : this;
    alert_ = new QMessageBox(over);
    alert_->setObjectName(QStringLiteral("review.alert"));
    alert_->setIcon(QMessageBox::Warning);
    alert_->setWindowTitle(tr(ReviewWorkspaceModel::alertTitle));
    alert_->setText(tr(ReviewWorkspaceModel::alertTitle));
    alert_->setInformativeText(message);
    QPushButton* ok = alert_->addButton(tr("OK"), QMessageBox::AcceptRole);
    alert_->setDefaultButton(ok);
    alert_->setEscapeButton(ok);
    alert_->setWindowModality(Qt::WindowModal);
    alert_->setAttribute(Qt::WA_DeleteOnClose);
    // However the alert closes, the error it showed is cleared.
    connect(alert_, &QMessageBox::finished, this, [this] {
        alert_ = nullptr;
        model_->dismissAlert();
    });
    alert_->open();
}

void ReviewWorkspace::refreshStatement() {
    if (model_->statementShown() == static_cast<bool>(statementSheet_))
        return;
    if (!model_->statementShown()) {
        statementSheet_->reject();
        return;
    }
    auto* sheet = new QDialog(window());
    sheet->setObjectName(QStringLiteral("sheet.statement"));
    sheet->setWindowTitle(tr(StatementWorkspaceModel::title));
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* content = new StatementWorkspace(host_, announcer_, [sheet] { sheet->reject(); });
    new FittedSheet(*sheet, content, QSize(760, 700));
    statementSheet_ = sheet;
    connect(sheet, &QDialog::finished, this, [this] {
        statementSheet_ = nullptr;
        model_->setStatementShown(false);
    });
    sheet->open();
}

} // namespace pelorin
