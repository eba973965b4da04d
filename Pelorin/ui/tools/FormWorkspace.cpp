/*
 * Builds the form builder's dialog once, then keeps its widgets in step with FormBuilderModel.
 * Clicks, list selection and rectangles dragged on the page call the model and change no widget
 * themselves; the model's signals lead back to refresh, refreshError, refreshConfirmation and
 * leave, which copy its state into the widgets. The constructor therefore builds every pane and
 * connects the signals before it loads the model. Closing takes the same route: reject passes the
 * wish to the model, and the dialog goes away when the model emits closeRequested.
 */
#include "Pelorin/ui/tools/FormWorkspace.h"

#include "Pelorin/model/tools/DocumentFormBuilderHost.h"
#include "Pelorin/model/tools/FormControlEditing.h"
#include "Pelorin/ui/tools/FormControlEditor.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/EmptyStateView.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/canvas/RegionPage.h"
#include "Pelorin/ui/widgets/rows/CaptionedRowDelegate.h"
#include "Pelorin/ui/widgets/sheets/DiscardConfirmation.h"
#include "Pelorin/ui/widgets/sheets/FittedSheet.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace pelorin {

namespace {

constexpr int builderPadding = 24;
constexpr int builderSpacing = 16;
constexpr int listMinimumWidth = 200;
constexpr int listIdealWidth = 220;
constexpr int editorWidth = 300;
constexpr int pageMinimumWidth = 350;
// Each list row carries its control's id under this role, so a selected row is matched to its
// control by id and not by position, which changes when controls are moved.
constexpr int controlIdRole = Qt::UserRole;

// A QPushButton inside a QDialog is auto-default unless told otherwise, and Return in a text field
// could then press it. Every button of this dialog is made here so that none of them does.
QPushButton* plainButton(const QString& title, const char* identifier, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QString::fromLatin1(identifier));
    button->setAutoDefault(false);
    return button;
}

// A list row's title: the label, or "New control" when it is empty.
QString rowTitle(const NewFieldEdit& control) {
    if (control.label.empty())
        return QCoreApplication::translate("FormWorkspace", "New control");
    // simplified() trims the label and folds line breaks and runs of spaces into single spaces, so
    // a label typed on two lines still makes a one-line title.
    return QString::fromStdString(control.label).simplified();
}

// A list row's caption: the kind and the page.
QString rowCaption(const NewFieldEdit& control) {
    return QString::fromStdString(FormControlEditing::kindLabel(control.kind)) +
           QCoreApplication::translate("FormWorkspace", " \u00b7 Page ") +
           QString::number(control.page);
}

} // namespace

// host_ is declared before model_ in the class because the model is built on *host_; the reverse
// order of destruction then also lets the model go before its host.
FormWorkspace::FormWorkspace(std::unique_ptr<FormBuilderHost> host, Announcer& announcer,
                             QWidget* parent, CanvasOpener opener)
    : QDialog(parent), host_(std::move(host)), model_(std::make_unique<FormBuilderModel>(*host_)),
      announcer_(announcer) {
    setObjectName(QStringLiteral("sheet.form-builder"));
    setWindowTitle(tr("Build form controls"));
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(builderPadding, builderPadding, builderPadding, builderPadding);
    column->setSpacing(builderSpacing);
    column->addWidget(buildHeader());

    QLabel* explanation = wrappingLabel(
        tr("Place a control beside its printed label. Drag its bounds on the original page or "
           "enter coordinates. New controls are appended to the chosen tag container in the "
           "order shown here."),
        content);
    explanation->setFont(TextStyle::callout(explanation->font()));
    TextStyle::secondary(*explanation);
    column->addWidget(explanation);

    error_ = AnnouncingLabel::sentence(announcer_, content, QStringLiteral("form.error"));
    tintDanger(*error_, palette());
    column->addWidget(error_);

    // refresh() picks these pages by number: 0 is the hint to tag the document, 1 the work area.
    // Keep the order of the two addWidget calls.
    content_ = new QStackedWidget(content);
    content_->setObjectName(QStringLiteral("form.work"));
    content_->addWidget(new EmptyStateView(
        QStringLiteral("format-list-unordered"), tr("Tag the document first"),
        tr("Save a structure draft with a Document or section container before adding "
           "interactive controls."),
        content_));
    content_->addWidget(buildWork(std::move(opener)));
    column->addWidget(content_, 1);

    // Connected before load() so that signals sent while loading already reach the finished
    // widgets.
    connect(model_.get(), &FormBuilderModel::changedState, this, &FormWorkspace::refresh);
    connect(model_.get(), &FormBuilderModel::errorChanged, this, &FormWorkspace::refreshError);
    connect(model_.get(), &FormBuilderModel::confirmCancelChanged, this,
            &FormWorkspace::refreshConfirmation);
    connect(model_.get(), &FormBuilderModel::closeRequested, this, &FormWorkspace::leave);
    new FittedSheet(*this, content, wanted);
    model_->load();
    // Run once by hand, so the error line starts out right, hidden when there is no error, even if
    // load() sent no errorChanged.
    refreshError();
}

// The QWidget base would delete the child widgets only after this class's members, model_ among
// them, were destroyed. Deleting them in the body keeps the model alive until the last view is
// gone.
FormWorkspace::~FormWorkspace() {
    // The views read the model while they go; they go first.
    const QList<QObject*> children = this->children();
    // Runs over a copy of the child list, because each deleted widget takes itself out of the
    // dialog's own list. Children that are not widgets are left to the base class.
    for (QObject* child : children)
        if (child->isWidgetType())
            delete child;
}

FormWorkspace* FormWorkspace::open(DocumentModel& editor, Announcer& announcer, QWidget& over) {
    auto* sheet =
        new FormWorkspace(std::make_unique<DocumentFormBuilderHost>(editor), announcer, &over);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // The static open() of this class hides QDialog's, hence the qualified call. It returns at
    // once, and with WA_DeleteOnClose the pointer handed back is valid only until the sheet
    // closes.
    sheet->QDialog::open();
    return sheet;
}

QWidget* FormWorkspace::buildHeader() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new HeadingLabel(tr("Build form controls"), row);
    title->setFont(TextStyle::headline(TextStyle::title3(title->font())));
    layout->addWidget(title);
    layout->addStretch(1);
    cancel_ = plainButton(tr("Cancel"), "form.cancel", row);
    connect(cancel_, &QPushButton::clicked, this, [this] { model_->cancel(); });
    layout->addWidget(cancel_);
    // The main action has no keyboard shortcut: Return in a field never saves the list.
    save_ = plainButton(tr("Save form draft"), "form.save", row);
    AccentStyle::apply(*save_);
    connect(save_, &QPushButton::clicked, this, [this] { model_->save(); });
    layout->addWidget(save_);
    return row;
}

// Puts the list on the left and a two-page stack on the right: page 0 is the hint to add a
// control, page 1 the editor beside the original page. refresh() switches between them by these
// numbers.
QWidget* FormWorkspace::buildWork(CanvasOpener opener) {
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->addWidget(buildList());

    selection_ = new QStackedWidget(split);
    selection_->addWidget(new EmptyStateView(QStringLiteral("document-edit"), tr("Add a control"),
                                             tr("Existing fields and their values are preserved."),
                                             selection_));
    auto* chosen = new QWidget(selection_);
    auto* panes = new QHBoxLayout(chosen);
    panes->setContentsMargins(0, 0, 0, 0);
    editorPane_ = new QScrollArea(chosen);
    holdsControls(*editorPane_);
    editorPane_->setObjectName(QStringLiteral("form.editor-pane"));
    // The pane's width is fixed and its widget resizable, so the editor is fitted to the pane's
    // width and scrolls vertically; the horizontal bar can stay off.
    editorPane_->setFixedWidth(editorWidth);
    editorPane_->setWidgetResizable(true);
    editorPane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editorPane_->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget() on the next line hands it to the scroll area,
    // which then owns it.
    editor_ = new FormControlEditor(*model_);
    editorPane_->setWidget(editor_);
    panes->addWidget(editorPane_);
    // Without a project there is no original to draw, so page_ stays null and the editor stands
    // alone. Code that uses page_ has to check it, as refresh() does.
    if (const std::optional<LocalProject>& project = model_->project()) {
        // The unrepaired original, never the checked output.
        page_ = new RegionPage(project->original, chosen, std::move(opener));
        page_->setObjectName(QStringLiteral("form.page-view"));
        page_->setMinimumWidth(pageMinimumWidth);
        page_->setAccessibleName(tr("Original page"));
        page_->setAccessibleDescription(tr("Drag a rectangle to place the selected control."));
        page_->setChoose([this](const QRectF& rectangle) { model_->choose(rectangle); });
        panes->addWidget(page_, 1);
    }
    selection_->addWidget(chosen);
    split->addWidget(selection_);
    // Stretch 0 against 1 gives extra width to the right pane when the dialog grows, while the
    // list keeps its own.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    return split;
}

QWidget* FormWorkspace::buildList() {
    auto* pane = new QWidget(this);
    pane->setMinimumWidth(listMinimumWidth);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(pane);
    list_->setObjectName(QStringLiteral("form.controls"));
    list_->setAccessibleName(tr("New form controls"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    CaptionedRowDelegate::install(*list_, {});
    list_->setMinimumWidth(listMinimumWidth);
    list_->resize(listIdealWidth, list_->height());
    // A null item means that no row is current; it is ignored, so losing the current row does not
    // change the model's selection. Rows changed by refreshList() do not arrive here, since it
    // blocks the list's signals.
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            model_->setSelected(item->data(controlIdRole).toString().toStdString());
    });
    column->addWidget(list_, 1);

    auto* changes = new QHBoxLayout;
    add_ = plainButton(tr("Add control"), "form.add", pane);
    remove_ = plainButton(tr("Remove"), "form.remove", pane);
    connect(add_, &QPushButton::clicked, this, [this] { model_->add(); });
    connect(remove_, &QPushButton::clicked, this, [this] { model_->remove(); });
    changes->addWidget(add_);
    changes->addWidget(remove_);
    column->addLayout(changes);
    auto* order = new QHBoxLayout;
    earlier_ = plainButton(tr("Earlier"), "form.earlier", pane);
    later_ = plainButton(tr("Later"), "form.later", pane);
    earlier_->setAccessibleName(tr("Move earlier"));
    later_->setAccessibleName(tr("Move later"));
    connect(earlier_, &QPushButton::clicked, this, [this] { model_->move(-1); });
    connect(later_, &QPushButton::clicked, this, [this] { model_->move(1); });
    order->addWidget(earlier_);
    order->addWidget(later_);
    column->addLayout(order);
    return pane;
}

// QDialog calls this for Escape and for closing the window. Until leave() has set leaving_, the
// call only asks the model to cancel and the dialog stays open; afterwards it goes through to
// QDialog, so that closing does not ask the model again.
void FormWorkspace::reject() {
    if (leaving_)
        QDialog::reject();
    else
        model_->cancel();
}

void FormWorkspace::refresh() {
    save_->setEnabled(model_->canEdit());
    content_->setCurrentIndex(model_->parents().empty() ? 0 : 1);
    refreshList();
    add_->setEnabled(model_->canAdd());
    const bool selected = model_->hasSelection();
    remove_->setEnabled(selected);
    // Both buttons follow the selection alone and stay enabled on the first and last row, so the
    // ends of the list are the model's concern.
    earlier_->setEnabled(selected);
    later_->setEnabled(selected);
    const NewFieldEdit* control = model_->selectedControl();
    selection_->setCurrentIndex(control ? 1 : 0);
    // Without a selected control the editor and page keep their last content, out of sight behind
    // the hint.
    if (!control)
        return;
    editor_->refresh();
    if (page_) {
        // The page is clamped in 64 bits before it is narrowed to int: 0 becomes 1, and 3000000000
        // becomes 2147483647 instead of wrapping to a negative number.
        page_->setPage(static_cast<int>(
            std::clamp<std::int64_t>(control->page, 1, std::numeric_limits<int>::max())));
        page_->setRectangle(model_->rectangle());
    }
}

// Reuses the rows instead of rebuilding the list. With five rows and three fields, rows 4 and 3
// are deleted and 0 to 2 rewritten; with two rows and three fields, item(2) is null and a row is
// appended.
void FormWorkspace::refreshList() {
    // Removing rows and setting the current one would otherwise emit currentItemChanged and write
    // a selection back into the model in the middle of the refresh.
    const QSignalBlocker quiet(list_);
    const std::vector<NewFieldEdit>& fields = model_->fields();
    // takeItem() gives up ownership of the row, so it has to be deleted here.
    while (list_->count() > static_cast<int>(fields.size()))
        delete list_->takeItem(list_->count() - 1);
    for (std::size_t row = 0; row < fields.size(); ++row) {
        QListWidgetItem* item = list_->item(static_cast<int>(row));
        if (!item)
            item = new QListWidgetItem(list_);
        CaptionedRowDelegate::setTexts(*item, rowTitle(fields[row]), rowCaption(fields[row]));
        // Written on every pass, because after a move or removal the same row can stand for
        // another control.
        item->setData(controlIdRole, QString::fromStdString(fields[row].id));
        if (model_->selected() == fields[row].id)
            list_->setCurrentItem(item);
    }
    if (!model_->selectedControl())
        list_->setCurrentItem(nullptr);
}

void FormWorkspace::refreshError() {
    const std::optional<std::string>& error = model_->error();
    error_->setMessage(error ? QString::fromStdString(*error) : QString());
    error_->setVisible(error.has_value());
}

void FormWorkspace::refreshConfirmation() {
    // confirmation_ is a QPointer and turns null once the box is deleted, so a repeated signal
    // opens no second question while a later Cancel can ask again.
    if (model_->confirmCancel() && !confirmation_) {
        FormBuilderModel& builder = *model_;
        confirmation_ = openDiscardConfirmation(
            *this, tr("Discard your form control changes?"), QStringLiteral("form.discard"),
            [&builder] { builder.discard(); }, [&builder] { builder.keepEditing(); });
    }
}

// leaving_ is set first so that a reject() arriving while the dialog closes is let through. A
// question still open is closed before the dialog itself. The dialog ends as accepted whatever
// made the model ask for closing, so its result does not tell a saved draft from a dropped one.
void FormWorkspace::leave() {
    leaving_ = true;
    if (confirmation_)
        confirmation_->close();
    accept();
}

} // namespace pelorin
