/*
 * Builds the sheet in which a person edits an accessibility statement draft and keeps its widgets
 * in step with the model. Typing and clicks go straight to the model, and its changed signal runs
 * refresh(), which copies the model's state back into the widgets. The draft is loaded at the
 * first show, not in the constructor. Closing is a request too: the header and the window guard
 * call the model's close(), and the sheet goes only when closeRequested reaches leave().
 */
#include "Pelorin/ui/review/StatementWorkspace.h"

#include "Pelorin/model/review/ReviewHost.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/DisclosureGroup.h"
#include "Pelorin/ui/widgets/Divider.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/sheets/SheetWindowGuard.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pelorin {

namespace {

using Field = StatementWorkspaceModel::Field;

// Writes only when the text differs, because setText() moves the cursor to the end and clears the
// undo history. A refresh set off by the person's own typing finds equal text and leaves the
// cursor where it is.
void showStatementText(QLineEdit& field, const std::string& text) {
    const QString wanted = QString::fromStdString(text);
    if (field.text() != wanted) {
        const QSignalBlocker quiet(&field);
        field.setText(wanted);
    }
}

void showStatementText(QPlainTextEdit& editor, const std::string& text) {
    const QString wanted = QString::fromStdString(text);
    if (editor.toPlainText() != wanted) {
        // textChanged fires for setPlainText() as well as for typing, so without the blocker the
        // text written by refresh() would go back to the model as if the person had entered it.
        const QSignalBlocker quiet(&editor);
        editor.setPlainText(wanted);
    }
}

} // namespace

// The model is built from *host_, which relies on host_ being declared before model_ in the class:
// members are initialized in that order and destroyed in reverse, so the host is still held when
// the model goes.
StatementWorkspace::StatementWorkspace(std::shared_ptr<ReviewHost> host, Announcer& announcer,
                                       std::function<void()> close, QWidget* parent)
    : QWidget(parent), host_(std::move(host)),
      model_(std::make_unique<StatementWorkspaceModel>(*host_)), close_(std::move(close)) {
    // Closing the sheet's window is Done: it saves, and asks when that fails.
    windowGuard_ = new SheetWindowGuard(*this, [this] { model_->close(); });
    setObjectName(QStringLiteral("statement"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SheetHeader(
        tr(StatementWorkspaceModel::title), tr(StatementWorkspaceModel::subtitle),
        QStringLiteral("text-x-generic"), [this] { model_->close(); }, this));
    column->addWidget(divider(this));
    column->addWidget(makeForm(), 1);
    error_ = new AnnouncingLabel(announcer, this);
    error_->setObjectName(QStringLiteral("statement.error"));
    error_->setWordWrap(true);
    error_->setContentsMargins(22, 8, 22, 0);
    tintError();
    column->addWidget(error_);
    column->addWidget(divider(this));

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 14, 14, 14);
    QLabel* note = wrappingLabel(tr(StatementWorkspaceModel::footer), footer);
    TextStyle::secondaryCaption(*note);
    row->addWidget(note, 1);
    save_ = new QPushButton(tr("Save draft"), footer);
    save_->setObjectName(QStringLiteral("statement.save"));
    AccentStyle::apply(*save_);
    row->addWidget(save_);
    export_ = new QPushButton(tr("Export HTML…"), footer);
    export_->setObjectName(QStringLiteral("statement.export"));
    AccentStyle::apply(*export_);
    row->addWidget(export_);
    column->addWidget(footer);
    // The buttons only ask the model to act; whatever comes of it, such as an error, returns
    // through changed and refresh().
    connect(save_, &QPushButton::clicked, this, [this] { model_->save(); });
    connect(export_, &QPushButton::clicked, this, [this] { model_->exportHTML(); });

    connect(model_.get(), &StatementWorkspaceModel::changed, this, &StatementWorkspace::refresh);
    connect(model_.get(), &StatementWorkspaceModel::closeRequested, this,
            &StatementWorkspace::leave);
    // Sets texts and visibility from the model's state before anything is loaded, so the sheet
    // does not first appear with both conformance sections and an empty error line showing.
    refresh();
}

// The message box is a child, so QWidget's destructor deletes it after model_ has already been
// destroyed. Disconnecting first keeps its finished handler from calling into that model.
StatementWorkspace::~StatementWorkspace() {
    // A question that goes with this sheet answers nothing.
    if (confirmation_)
        confirmation_->disconnect(this);
}

QLineEdit* StatementWorkspace::wordingLine(Field field) const {
    for (const auto& [which, line] : lines_)
        if (which == field)
            return line;
    // Reached for the fields that are edited in a QPlainTextEdit, such as Field::scope, so callers
    // must be ready for null.
    return nullptr;
}

QPlainTextEdit* StatementWorkspace::wordingEditor(Field field) const {
    for (const auto& [which, editor] : editors_)
        if (which == field)
            return editor;
    return nullptr;
}

// Stacks the stale note, the wording, the conformance status and the open items in one scrolling
// widget. refresh() hides that inner widget as a whole, while the scroll area keeps its place and
// the footer stays at the bottom.
QWidget* StatementWorkspace::makeForm() {
    form_ = new QScrollArea(this);
    form_->setObjectName(QStringLiteral("statement.form"));
    holdsControls(*form_);
    form_->setWidgetResizable(true);
    form_->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(22, 16, 22, 16);
    stack->setSpacing(16);

    stale_ = new QWidget(content);
    stale_->setObjectName(QStringLiteral("statement.stale"));
    auto* staleColumn = new QVBoxLayout(stale_);
    staleColumn->setContentsMargins(0, 0, 0, 0);
    staleColumn->addWidget(wrappingLabel(tr(StatementWorkspaceModel::staleNote), stale_));
    auto* useCurrent = new QPushButton(tr("Use this draft for the current version"), stale_);
    useCurrent->setObjectName(QStringLiteral("statement.use-current"));
    staleColumn->addWidget(useCurrent, 0, Qt::AlignLeft);
    connect(useCurrent, &QPushButton::clicked, this, [this] { model_->useForCurrentVersion(); });
    stack->addWidget(stale_);

    stack->addWidget(makeWording(content));
    stack->addWidget(makeConformance(content));
    stack->addWidget(makeLeftOpen(content));
    // Takes up the spare height, so the sections stay together at the top when the sheet is taller
    // than they are.
    stack->addStretch(1);
    // The content was made without a parent; setWidget() gives it to the scroll area, which
    // deletes it from then on.
    form_->setWidget(content);
    return form_;
}

// Adds a caption and an editor to the given layout and returns the editor unconnected: the caller
// names it and links its textChanged to the model.
QPlainTextEdit* StatementWorkspace::labelled(const QString& caption, QVBoxLayout& into,
                                             QWidget* parent) {
    auto* group = new QVBoxLayout;
    group->setSpacing(5);
    auto* label = new QLabel(caption, parent);
    QFont medium = TextStyle::callout(label->font());
    medium.setWeight(QFont::Medium);
    label->setFont(medium);
    group->addWidget(label);
    auto* editor = new QPlainTextEdit(parent);
    editor->setAccessibleName(caption);
    // Tab moves to the next control instead of typing a tab character, so the keyboard alone can
    // get through the form.
    editor->setTabChangesFocus(true);
    // At least 70 pixels; the form scrolls rather than one editor taking the whole sheet.
    editor->setMinimumHeight(70);
    // Text that needs more than 140 pixels scrolls inside the editor.
    editor->setMaximumHeight(140);
    editor->setFrameShape(QFrame::Box);
    label->setBuddy(editor);
    group->addWidget(editor);
    into.addLayout(group);
    return editor;
}

// Creates the wording widgets from two tables and registers each in lines_ or editors_. refresh()
// and the lookups by field walk those vectors, so a field added to a table is shown and found
// without further code there.
QGroupBox* StatementWorkspace::makeWording(QWidget* parent) {
    auto* box = new QGroupBox(tr("Your wording"), parent);
    auto* stack = new QVBoxLayout(box);
    auto* fields = new QFormLayout;
    const std::pair<Field, const char*> lineFields[] = {{Field::title, "Statement title"},
                                                        {Field::organization, "Organization"},
                                                        {Field::contact, "Contact for feedback"}};
    for (const auto& [field, caption] : lineFields) {
        auto* line = new QLineEdit(box);
        line->setAccessibleName(tr(caption));
        // The object name ends in the field's numeric value, so reordering the Field enumerators
        // changes the names by which these widgets are found.
        line->setObjectName(QStringLiteral("statement.field.%1").arg(static_cast<int>(field)));
        fields->addRow(tr(caption), line);
        lines_.emplace_back(field, line);
        // textEdited fires for the person's typing but not for setText(). The field is captured by
        // value because the handler runs long after the loop has ended.
        connect(line, &QLineEdit::textEdited, this, [this, which = field](const QString& text) {
            model_->setField(which, text.toStdString());
        });
    }
    stack->addLayout(fields);
    const std::pair<Field, const char*> editorFields[] = {
        {Field::scope, "Scope"},
        {Field::knownIssues, "Known issues"},
        {Field::additionalNotes, "Additional notes"}};
    for (const auto& [field, caption] : editorFields) {
        QPlainTextEdit* editor = labelled(tr(caption), *stack, box);
        editor->setObjectName(QStringLiteral("statement.field.%1").arg(static_cast<int>(field)));
        editors_.emplace_back(field, editor);
        // QPlainTextEdit has no textEdited signal, and textChanged carries no text, so the handler
        // reads the editor itself and refresh() has to block the signal while it writes.
        connect(editor, &QPlainTextEdit::textChanged, this, [this, which = field, editor] {
            model_->setField(which, editor->toPlainText().toStdString());
        });
    }
    return box;
}

// Builds two alternative sections in one box: the recorded statement with its remove button, and
// the form for recording one. refresh() shows exactly one of them, depending on whether the model
// holds a person's statement.
QGroupBox* StatementWorkspace::makeConformance(QWidget* parent) {
    auto* box = new QGroupBox(tr("Conformance status"), parent);
    auto* stack = new QVBoxLayout(box);

    recordedStatement_ = new QWidget(box);
    auto* recorded = new QVBoxLayout(recordedStatement_);
    recorded->setContentsMargins(0, 0, 0, 0);
    statementText_ = wrappingLabel(QString(), recordedStatement_);
    statementText_->setObjectName(QStringLiteral("statement.person.text"));
    statementText_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                            Qt::TextSelectableByKeyboard);
    recorded->addWidget(statementText_);
    statementLine_ = wrappingLabel(QString(), recordedStatement_);
    TextStyle::secondaryCaption(*statementLine_);
    recorded->addWidget(statementLine_);
    auto* remove = new QPushButton(tr("Remove this statement"), recordedStatement_);
    remove->setObjectName(QStringLiteral("statement.person.remove"));
    recorded->addWidget(remove, 0, Qt::AlignLeft);
    connect(remove, &QPushButton::clicked, this, [this] { model_->removePersonStatement(); });
    stack->addWidget(recordedStatement_);

    claimForm_ = new QWidget(box);
    auto* form = new QVBoxLayout(claimForm_);
    form->setContentsMargins(0, 0, 0, 0);
    form->addWidget(wrappingLabel(tr(StatementWorkspaceModel::noClaimNote), claimForm_));
    claimPerson_ = new QLineEdit(claimForm_);
    claimPerson_->setObjectName(QStringLiteral("statement.claim.person"));
    claimPerson_->setPlaceholderText(tr("Name of the person making this statement"));
    claimPerson_->setAccessibleName(tr("Name of the person making this statement"));
    form->addWidget(claimPerson_);
    claimText_ = labelled(tr("Statement in that person's words"), *form, claimForm_);
    claimText_->setObjectName(QStringLiteral("statement.claim.text"));
    recordClaim_ = new QPushButton(tr("Record this person's statement"), claimForm_);
    recordClaim_->setObjectName(QStringLiteral("statement.claim.record"));
    form->addWidget(recordClaim_, 0, Qt::AlignLeft);
    stack->addWidget(claimForm_);
    connect(claimPerson_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_->setClaimPerson(text.toStdString()); });
    // Fires for programmatic changes too, so text must be put into this editor through
    // showStatementText(), which blocks the signal.
    connect(claimText_, &QPlainTextEdit::textChanged, this,
            [this] { model_->setClaimText(claimText_->toPlainText().toStdString()); });
    connect(recordClaim_, &QPushButton::clicked, this, [this] { model_->recordClaim(); });
    return box;
}

// The item list starts as an empty layout; refresh() fills it with one label for each open item.
QGroupBox* StatementWorkspace::makeLeftOpen(QWidget* parent) {
    auto* box = new QGroupBox(tr("Left open"), parent);
    auto* stack = new QVBoxLayout(box);
    leftOpen_ = wrappingLabel(QString(), box);
    leftOpen_->setObjectName(QStringLiteral("statement.left-open"));
    leftOpen_->setFont(TextStyle::callout(leftOpen_->font()));
    stack->addWidget(leftOpen_);
    openItems_ = new DisclosureGroup(tr("Show open items"), QString(), std::nullopt, box);
    openItems_->setObjectName(QStringLiteral("statement.open-items"));
    openItemList_ = new QWidget(openItems_);
    auto* list = new QVBoxLayout(openItemList_);
    list->setContentsMargins(0, 0, 0, 0);
    openItems_->content().addWidget(openItemList_);
    stack->addWidget(openItems_);
    return box;
}

void StatementWorkspace::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs at every show, ahead of the started_ check, whereas the draft is loaded once. A sheet
    // that is hidden and shown again therefore keeps its edits instead of loading over them.
    windowGuard_->watch();
    if (started_)
        return;
    started_ = true;
    model_->load();
}

void StatementWorkspace::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        tintError();
}

// Called from the constructor and again at each palette change. A change that arrives before the
// error label exists finds null here and is skipped; the constructor tints the label once it has
// made it.
void StatementWorkspace::tintError() {
    if (!error_)
        return;
    tintDanger(*error_, palette());
}

// Copies the whole model state into the widgets and can run at any time, since it compares before
// it writes where a rewrite would disturb the person. While the form is hidden its widgets are
// left as they were; the next refresh that shows the form brings them up to date.
void StatementWorkspace::refresh() {
    const bool shown = model_->showsForm();
    form_->widget()->setVisible(shown);
    if (shown) {
        stale_->setVisible(model_->stale());
        for (const auto& [field, line] : lines_)
            showStatementText(*line, model_->field(field));
        for (const auto& [field, editor] : editors_)
            showStatementText(*editor, model_->field(field));
        const PersonConformanceStatement* statement = model_->personStatement();
        recordedStatement_->setVisible(statement != nullptr);
        claimForm_->setVisible(statement == nullptr);
        // With no statement both labels keep their old text, which is not seen because their
        // section was hidden just above.
        if (statement) {
            statementText_->setText(QString::fromStdString(statement->text));
            statementLine_->setText(QString::fromStdString(model_->personStatementLine()));
        }
        showStatementText(*claimPerson_, model_->claimPerson());
        showStatementText(*claimText_, model_->claimText());
        recordClaim_->setEnabled(model_->canRecordClaim());
        leftOpen_->setText(QString::fromStdString(model_->leftOpenText()));
        std::vector<std::string> open = model_->openItems();
        // The labels are rebuilt only when the list differs in content or order. Going from two
        // titles to the first one alone, for example, deletes both labels and makes one new one.
        if (open != shownOpenItems_) {
            shownOpenItems_ = std::move(open);
            QLayout* list = openItemList_->layout();
            // takeAt() hands over the layout item but the label still belongs to its parent
            // widget, so both are deleted. The loop ends when the emptied layout returns null.
            while (QLayoutItem* item = list->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            for (const std::string& title : shownOpenItems_) {
                QLabel* line = wrappingLabel(QString::fromStdString(title), openItemList_);
                line->setFont(TextStyle::caption(line->font()));
                list->addWidget(line);
            }
        }
    }
    // Stands outside the form's block so that an error is shown even when the model does not show
    // the form.
    const std::optional<std::string>& error = model_->error();
    error_->setVisible(error.has_value());
    error_->setMessage(error ? QString::fromStdString(*error) : QString());
    refreshConfirmation();
}

// Asks only while the model is waiting for an answer and no box is open. refresh() calls this
// every time, so without the second test each change would stack another question on the first.
void StatementWorkspace::refreshConfirmation() {
    if (!model_->confirmingDiscard() || confirmation_)
        return;
    confirmation_ = new QMessageBox(this);
    confirmation_->setObjectName(QStringLiteral("statement.discard"));
    confirmation_->setIcon(QMessageBox::Warning);
    const QString title = tr("Your statement changes could not be saved");
    confirmation_->setWindowTitle(title);
    confirmation_->setText(title);
    const std::optional<std::string>& error = model_->error();
    confirmation_->setInformativeText(error ? QString::fromStdString(*error) : QString());
    QPushButton* discard =
        confirmation_->addButton(tr("Discard changes"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("statement.discard.discard"));
    QPushButton* keep = confirmation_->addButton(tr("Keep editing"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("statement.discard.keep"));
    // Enter and Escape both keep editing; losing the changes takes a deliberate choice of the
    // other button.
    confirmation_->setDefaultButton(keep);
    confirmation_->setEscapeButton(keep);
    // The box deletes itself once closed, so no one else has to free it.
    confirmation_->setAttribute(Qt::WA_DeleteOnClose);
    confirmation_->setWindowModality(Qt::WindowModal);
    connect(confirmation_, &QMessageBox::finished, this, [this, discard] {
        const bool discarded = confirmation_ && confirmation_->clickedButton() == discard;
        // Cleared before the model is told, because its answer may emit changed and come back
        // through refresh() to refreshConfirmation(), which would take a pointer still set for an
        // open question. The clicked button has to be read before this line.
        confirmation_ = nullptr;
        if (discarded)
            model_->discardChanges();
        else
            model_->keepEditing();
    });
    // open() returns at once instead of blocking; the answer arrives later in the finished
    // handler.
    confirmation_->open();
}

// The guard is released first and the owner's callback comes last, since that callback may take
// the sheet down and nothing here may touch a member after it.
void StatementWorkspace::leave() {
    windowGuard_->leave();
    close_();
}

} // namespace pelorin
