#include "Pelorin/ui/batch/BatchWorkspace.h"

#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/rows/CaptionedRowDelegate.h"
#include "Pelorin/ui/widgets/rows/RowActions.h"
#include "Pelorin/ui/widgets/sheets/SheetTitleRow.h"
#include "Pelorin/ui/widgets/sheets/SheetWindowGuard.h"
#include "Pelorin/ui/widgets/symbols/NamedSymbol.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pelorin {

namespace {

QString batchText(const std::string& text) {
    return QString::fromStdString(text);
}

// A caption in the secondary colour that wraps.
QLabel* batchCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    TextStyle::secondaryCaption(*label);
    return label;
}

QLineEdit* batchField(const QString& name, const char* identifier, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(identifier));
    field->setPlaceholderText(name);
    field->setAccessibleName(name);
    return field;
}

QPushButton* batchButton(const QString& text, const char* identifier, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(identifier));
    button->setAutoDefault(false);
    return button;
}

// Changes a field only when its text differs, so typing keeps the cursor where it is.
void batchSetText(QLineEdit& field, const QString& text) {
    if (field.text() != text)
        field.setText(text);
}

} // namespace

BatchWorkspace::BatchWorkspace(DocumentModel& editor, FilePanels& panels,
                               std::shared_ptr<RuleLibrary> library, FileSystem& files,
                               Executor& executor, BatchWorkspaceState::BatchRun run,
                               Announcer& announcer, std::function<void()> close, QWidget* parent)
    : QWidget(parent), state_(editor, panels, std::move(library), files, executor, std::move(run),
                              std::move(close)) {
    setObjectName(QStringLiteral("batch"));
    // The window's own close (title bar, Escape, window manager) waits for a run to end.
    guard_ = new SheetWindowGuard(*this, [this] { state_.close(); });
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(14);
    auto* header = new SheetTitleRow(
        tr(BatchWorkspaceState::title), [this] { state_.close(); }, this);
    done_ = header->done();
    stack->addWidget(header);
    auto* introduction = new QLabel(tr(BatchWorkspaceState::introduction), this);
    introduction->setWordWrap(true);
    introduction->setFont(TextStyle::callout(font()));
    TextStyle::secondary(*introduction);
    stack->addWidget(introduction);
    stack->addWidget(makeTemplateGroup());
    stack->addWidget(makeQueueRow());

    results_ = new QListWidget(this);
    // A row opens its result on a double click and, for assistive technology, by either action.
    const auto openRow = [this](QListWidgetItem& item) {
        if (const auto id = Uuid::parse(item.data(Qt::UserRole).toString().toStdString()))
            state_.openResult(*id);
    };
    offerRowActions(*results_, {{tr("Open project"), openRow}, {tr("Open result"), openRow}});
    connect(results_, &QListWidget::itemDoubleClicked, this,
            [openRow](QListWidgetItem* item) { openRow(*item); });
    results_->setObjectName(QStringLiteral("batch.results"));
    results_->setAccessibleName(tr("Batch results"));
    results_->setItemDelegate(new CaptionedRowDelegate({.vertical = 4, .side = 6}, results_));
    results_->setSelectionMode(QAbstractItemView::SingleSelection);
    results_->setMinimumHeight(110);
    stack->addWidget(results_, 1);
    stack->addWidget(makeOpenRow());

    error_ = AnnouncingLabel::sentence(announcer, this, QStringLiteral("batch.error"));
    tintDanger(*error_, palette());
    stack->addWidget(error_);
    stack->addWidget(batchCaption(tr(BatchWorkspaceState::keepsFootnote), this));
    stack->addWidget(batchCaption(tr(BatchWorkspaceState::pdfaFootnote), this));

    connect(results_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        state_.setSelected(item ? Uuid::parse(item->data(Qt::UserRole).toString().toStdString())
                                : std::nullopt);
    });
    connect(&state_, &BatchWorkspaceState::changed, this, &BatchWorkspace::refresh);
    connect(&state_, &BatchWorkspaceState::importReady, this, &BatchWorkspace::confirmImport);
    refresh();
}

QCheckBox* BatchWorkspace::toggle(const QString& text, const char* name,
                                  std::function<void(bool)> set) {
    auto* box = new QCheckBox(text, group_);
    box->setObjectName(QString::fromLatin1(name));
    connect(box, &QCheckBox::clicked, this, [set = std::move(set)](bool on) { set(on); });
    toggles_.push_back(box);
    return box;
}

QWidget* BatchWorkspace::makeTemplateGroup() {
    group_ = new QGroupBox(tr("Reusable template"), this);
    group_->setObjectName(QStringLiteral("batch.template"));
    auto* column = new QVBoxLayout(group_);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(9);

    auto* templateRow = new QHBoxLayout;
    name_ = batchField(tr("Template name"), "batch.name", group_);
    templateRow->addWidget(name_, 1);
    load_ = batchButton(tr("Load template"), "batch.load", group_);
    loadMenu_ = new QMenu(load_);
    loadMenu_->setObjectName(QStringLiteral("batch.load-menu"));
    load_->setMenu(loadMenu_);
    templateRow->addWidget(load_);
    save_ = batchButton(tr("Save template"), "batch.save", group_);
    templateRow->addWidget(save_);
    delete_ = batchButton(tr("Delete"), "batch.delete", group_);
    delete_->setAccessibleDescription(tr("Delete the saved template shown in the form"));
    templateRow->addWidget(delete_);
    column->addLayout(templateRow);

    language_ =
        batchField(tr("Document language (blank preserves each PDF)"), "batch.language", group_);
    column->addWidget(language_);
    pattern_ =
        batchField(tr("Title pattern, using {filename} and {title} (blank preserves each title)"),
                   "batch.pattern", group_);
    column->addWidget(pattern_);
    column->addWidget(toggle(tr("Display each PDF's title instead of its file name"),
                             "batch.display-title",
                             [this](bool on) { state_.setDisplayExistingTitle(on); }));
    column->addWidget(toggle(tr("Set matching PDF/UA identification metadata for review"),
                             "batch.identify-pdfua",
                             [this](bool on) { state_.setIdentifyPDFUA(on); }));
    column->addWidget(toggle(
        tr("Draft contrast fixes for measured text that fails, using the smallest color change"),
        "batch.fix-contrast", [this](bool on) { state_.setFixContrast(on); }));
    column->addWidget(
        toggle(tr("Propose tags for untagged files and save them as a draft to review"),
               "batch.propose-tags", [this](bool on) { state_.setProposeTags(on); }));
    column->addWidget(toggle(
        tr("Recognize text in scanned files as a draft to review (no text layer is written)"),
        "batch.recognize-scans", [this](bool on) { state_.setRecognizeScans(on); }));
    pdfuaNote_ = batchCaption(tr(BatchWorkspaceState::pdfuaNote), group_);
    column->addWidget(pdfuaNote_);

    auto* exchangeRow = new QHBoxLayout;
    export_ = batchButton(tr("Export saved templates…"), "batch.export", group_);
    exchangeRow->addWidget(export_);
    import_ = batchButton(tr("Import templates…"), "batch.import", group_);
    exchangeRow->addWidget(import_);
    exchangeRow->addStretch(1);
    column->addLayout(exchangeRow);

    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_.setName(text.toStdString()); });
    connect(language_, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_.setLanguage(text.toStdString()); });
    connect(pattern_, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_.setTitlePattern(text.toStdString()); });
    connect(save_, &QPushButton::clicked, &state_, &BatchWorkspaceState::saveRule);
    connect(delete_, &QPushButton::clicked, &state_, &BatchWorkspaceState::deleteRule);
    connect(export_, &QPushButton::clicked, &state_, &BatchWorkspaceState::exportTemplates);
    connect(import_, &QPushButton::clicked, &state_, &BatchWorkspaceState::importTemplates);
    return group_;
}

QWidget* BatchWorkspace::makeQueueRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    choose_ = batchButton(tr("Choose PDFs…"), "batch.choose", row);
    layout->addWidget(choose_);
    summary_ = new QLabel(row);
    summary_->setObjectName(QStringLiteral("batch.summary"));
    TextStyle::secondaryCaption(*summary_);
    layout->addWidget(summary_);
    layout->addStretch(1);
    auto* spinner = new QProgressBar(row);
    progress_ = spinner;
    spinner->setRange(0, 0);
    spinner->setFixedWidth(60);
    spinner->setAccessibleName(tr("Batch running"));
    layout->addWidget(progress_);
    cancel_ = batchButton(tr("Cancel queue"), "batch.cancel", row);
    layout->addWidget(cancel_);
    run_ = batchButton(tr("Run locally"), "batch.run", row);
    AccentStyle::apply(*run_);
    layout->addWidget(run_);
    connect(choose_, &QPushButton::clicked, &state_, &BatchWorkspaceState::choose);
    connect(run_, &QPushButton::clicked, &state_, &BatchWorkspaceState::run);
    connect(cancel_, &QPushButton::clicked, &state_, &BatchWorkspaceState::cancelQueue);
    return row;
}

QWidget* BatchWorkspace::makeOpenRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(batchCaption(tr(BatchWorkspaceState::openHint), row), 1);
    open_ = new QPushButton(tr("Open selected result"), row);
    open_->setObjectName(QStringLiteral("batch.open"));
    open_->setDefault(true);
    layout->addWidget(open_);
    connect(open_, &QPushButton::clicked, &state_, &BatchWorkspaceState::openSelected);
    return row;
}

void BatchWorkspace::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    guard_->watch();
    if (std::exchange(started_, true))
        return;
    choose_->setFocus(Qt::OtherFocusReason);
    state_.loadRules();
}

void BatchWorkspace::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !state_.canClose()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BatchWorkspace::fillForm() {
    const LocalRepairRule& rule = state_.rule();
    batchSetText(*name_, batchText(rule.name));
    batchSetText(*language_, batchText(rule.language));
    batchSetText(*pattern_, batchText(rule.titlePattern.value_or(std::string())));
    const bool checked[] = {rule.displayExistingTitle, rule.identifyPDFUA, rule.fixContrast == true,
                            rule.proposeTags == true, rule.recognizeScans == true};
    for (std::size_t index = 0; index < toggles_.size(); ++index) {
        const QSignalBlocker quiet(toggles_[index]);
        toggles_[index]->setChecked(checked[index]);
    }
    pdfuaNote_->setVisible(rule.identifyPDFUA);
}

void BatchWorkspace::fillMenu() {
    // Rebuilt only when the saved rules changed, so an open menu is left alone.
    const std::vector<LocalRepairRule>& rules = state_.rules();
    if (!loadMenu_->isEmpty() && rules == menuRules_)
        return;
    menuRules_ = rules;
    loadMenu_->clear();
    for (std::size_t index = 0; index < rules.size(); ++index) {
        // A name is shown as it is; "&" is no mnemonic here.
        QString title = batchText(rules[index].name);
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        loadMenu_->addAction(title, this, [this, index] { state_.loadRule(index); });
    }
    loadMenu_->addAction(tr("New template"), this, [this] { state_.newRule(); });
}

void BatchWorkspace::fillResults() {
    const std::vector<BatchItem>& files = state_.files();
    const QSignalBlocker quiet(results_);
    while (results_->count() > static_cast<int>(files.size()))
        delete results_->takeItem(results_->count() - 1);
    for (std::size_t row = 0; row < files.size(); ++row) {
        QListWidgetItem* item = results_->item(static_cast<int>(row));
        if (!item)
            item = new QListWidgetItem(results_);
        const BatchItem& file = files[row];
        CaptionedRowDelegate::setTexts(*item, batchText(file.url.filename().string()),
                                       batchText(file.status));
        item->setIcon(namedSymbol(BatchWorkspaceState::statusSymbol(file)));
        item->setData(Qt::UserRole, batchText(file.id.text()));
        if (state_.selected() == file.id)
            results_->setCurrentRow(static_cast<int>(row));
    }
    if (!state_.selected())
        results_->setCurrentRow(-1);
}

void BatchWorkspace::refresh() {
    const bool running = state_.running();
    done_->setEnabled(state_.canClose());
    group_->setEnabled(state_.canEditTemplates());
    fillForm();
    fillMenu();
    delete_->setEnabled(state_.canDeleteRule());
    export_->setEnabled(state_.canExport());
    choose_->setEnabled(state_.canChoose());
    summary_->setText(batchText(state_.summary()));
    // The keyboard stays on the queue's button as "Run locally" and "Cancel queue" trade places.
    const bool focusedQueue = run_->hasFocus() || cancel_->hasFocus();
    progress_->setVisible(running);
    cancel_->setVisible(running);
    run_->setVisible(!running);
    if (focusedQueue)
        (running ? cancel_ : run_)->setFocus(Qt::OtherFocusReason);
    run_->setEnabled(state_.canRun());
    open_->setEnabled(state_.canOpenSelected());
    fillResults();
    error_->setMessage(batchText(state_.error().value_or(std::string())));
    error_->setVisible(state_.error().has_value());
}

void BatchWorkspace::confirmImport() {
    const auto& plan = state_.importPlan();
    if (!plan)
        return;
    auto* box = new QMessageBox(QMessageBox::Question, tr(BatchWorkspaceState::importTitle),
                                tr(BatchWorkspaceState::importTitle), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("batch.import-confirmation"));
    box->setInformativeText(batchText(BatchWorkspaceState::importSummary(*plan)));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QPushButton* add = box->addButton(tr("Add templates"), QMessageBox::AcceptRole);
    add->setEnabled(state_.canAddImported());
    box->setDefaultButton(box->addButton(QMessageBox::Cancel));
    // Closing the alert in any way drops the plan; only "Add templates" adds it first.
    connect(box, &QMessageBox::finished, this, [this, box, add] {
        if (box->clickedButton() == add)
            state_.addImported();
        else
            state_.dismissImport();
        confirmation_ = nullptr;
    });
    confirmation_ = box;
    box->open();
}

} // namespace pelorin
