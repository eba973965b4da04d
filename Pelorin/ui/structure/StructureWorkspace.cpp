/*
 * Builds a sheet from a header, an error line and a stack of three pages, and keeps it in step
 * with a StructureWorkspaceModel. Presses go from the widgets to the model; the model answers
 * through signals, and the refresh methods then read its state again and write it to the widgets.
 * Leaving is the model's decision too: leavingChanged opens or withdraws a confirmation, and
 * closeRequested reaches leave(), which runs the owner's callback. The model starts on the first
 * show, and the child views must be deleted before it.
 */
#include "Pelorin/ui/structure/StructureWorkspace.h"

#include "Pelorin/model/structure/StructureWorkspaceHost.h"
#include "Pelorin/model/structure/StructureWorkspaceModel.h"
#include "Pelorin/ui/structure/StructureElementColumn.h"
#include "Pelorin/ui/structure/StructureHostedSheets.h"
#include "Pelorin/ui/structure/StructureLeaveConfirmation.h"
#include "Pelorin/ui/structure/StructurePageColumn.h"
#include "Pelorin/ui/structure/StructurePropertyEditor.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/Divider.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/sheets/SheetWindowGuard.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin {

namespace {

// Positions of the pages in content_. They must match the order in which the constructor adds
// them: makeColumns() first as 0, makeEmptyState() as 1, makePreparing() as 2.
constexpr int columnsPage = 0;
constexpr int emptyPage = 1;
constexpr int preparingPage = 2;

} // namespace

// The model takes a reference to the host, so host_ has to be declared before model_ in the class:
// it is then built first and destroyed last.
StructureWorkspace::StructureWorkspace(std::unique_ptr<StructureWorkspaceHost> host,
                                       Announcer& announcer, std::function<void()> close,
                                       QWidget* parent)
    : QWidget(parent), host_(std::move(host)),
      model_(std::make_unique<StructureWorkspaceModel>(*host_)), close_(std::move(close)),
      announcer_(announcer) {
    // Closing the sheet's window is Cancel: it asks before unsaved changes are dropped.
    windowGuard_ = new SheetWindowGuard(*this, [this] { model_->cancel(); });
    setObjectName(QStringLiteral("structure-workspace"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());

    error_ = AnnouncingLabel::sentence(announcer_, this, QStringLiteral("structure.error"));
    error_->setContentsMargins(22, 0, 22, 10);
    tintError();
    column->addWidget(error_);
    column->addWidget(divider(this));

    content_ = new QStackedWidget(this);
    content_->addWidget(makeColumns());
    content_->addWidget(makeEmptyState());
    content_->addWidget(makePreparing());
    column->addWidget(content_, 1);

    sheets_ = new StructureHostedSheets(*model_, announcer_, *this);

    // Connected only once every page exists, because refresh() uses content_, save_ and
    // emptyDescription_ without a null check.
    connect(model_.get(), &StructureWorkspaceModel::errorChanged, this,
            &StructureWorkspace::refreshError);
    connect(model_.get(), &StructureWorkspaceModel::leavingChanged, this,
            &StructureWorkspace::refreshLeaving);
    connect(model_.get(), &StructureWorkspaceModel::closeRequested, this,
            &StructureWorkspace::leave);
    // Both signals have the same member pointer type, so one loop can connect them to the same
    // full refresh.
    for (auto changed :
         {&StructureWorkspaceModel::planChanged, &StructureWorkspaceModel::editingChanged})
        connect(model_.get(), changed, this, &StructureWorkspace::refresh);
    // The signals report later changes only, so the state the model has now is read once by hand.
    refresh();
    refreshError();
}

// Members are destroyed after this body but before the QWidget base, which would otherwise delete
// the children. Left to the base, the views would outlive model_ and host_; deleting them here
// keeps both alive while the views go.
StructureWorkspace::~StructureWorkspace() {
    // The views read the workspace while they go; they go first.
    const QList<QObject*> children = this->children();
    // The loop walks a copy of the list, since each deleted child removes itself from the parent's
    // own list. Children that are not widgets are left to the base class.
    for (QObject* child : children)
        if (child->isWidgetType())
            delete child;
}

QWidget* StructureWorkspace::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(22, 18, 22, 14);
    row->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto* title = new HeadingLabel(tr("Structure workspace"), header);
    title->setFont(TextStyle::headline(title->font()));
    titles->addWidget(title);
    auto* subtitle = wrappingLabel(
        tr("Review content, assign roles and arrange the reading hierarchy."), header);
    TextStyle::secondary(*subtitle);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);

    cancel_ = new QPushButton(tr("Cancel"), header);
    cancel_->setObjectName(QStringLiteral("structure.cancel"));
    cancel_->setAutoDefault(false);
    // A plain QWidget does not act on Escape as a QDialog does, so the button carries the key
    // itself. Click, Escape and the window guard then all end in model_->cancel().
    cancel_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cancel_, &QPushButton::clicked, this, [this] { model_->cancel(); });
    row->addWidget(cancel_);
    save_ = new QPushButton(tr("Save draft"), header);
    save_->setObjectName(QStringLiteral("structure.save"));
    save_->setDefault(true);
    AccentStyle::apply(*save_);
    connect(save_, &QPushButton::clicked, this, [this] { model_->saveDraft(); });
    row->addWidget(save_);
    return header;
}

QWidget* StructureWorkspace::makeColumns() {
    columns_ = new QSplitter(Qt::Horizontal, content_);
    columns_->setObjectName(QStringLiteral("structure.columns"));
    // No column can be dragged down to nothing; each stops at its minimum width.
    columns_->setChildrenCollapsible(false);
    elements_ = new StructureElementColumn(*model_, columns_);
    page_ = new StructurePageColumn(*model_, columns_);
    properties_ = new StructurePropertyEditor(*model_, columns_);
    columns_->addWidget(elements_);
    columns_->addWidget(page_);
    columns_->addWidget(properties_);
    // Extra width goes to the page column in the middle, while the outer two keep theirs as the
    // sheet grows.
    columns_->setStretchFactor(0, 0);
    columns_->setStretchFactor(1, 1);
    columns_->setStretchFactor(2, 0);
    // The middle column starts with what is left of the wanted width of 1120 once both outer
    // columns have their preferred widths. With outer widths of 300 and 320, for example, it would
    // get 500.
    const int middle =
        wanted.width() - StructureElementColumn::idealWidth - StructurePropertyEditor::formWidth;
    columns_->setSizes(
        {StructureElementColumn::idealWidth, middle, StructurePropertyEditor::formWidth});
    return columns_;
}

QWidget* StructureWorkspace::makeEmptyState() {
    auto* empty = new QWidget(content_);
    empty->setObjectName(QStringLiteral("structure.empty"));
    auto* stack = new QVBoxLayout(empty);
    stack->setContentsMargins(32, 32, 32, 32);
    stack->addStretch(1);
    stack->addWidget(new SymbolLabel(symbol(QStringLiteral("document-properties"),
                                            QStyle::SP_FileDialogInfoView, Brand::muted),
                                     32, empty),
                     0, Qt::AlignHCenter);
    auto* title = new HeadingLabel(tr("Structure authoring unavailable"), empty);
    title->setFont(TextStyle::headline(title->font()));
    title->setAlignment(Qt::AlignHCenter);
    stack->addWidget(title);
    // Created blank; refresh() fills in the model's reason when the document is not supported.
    emptyDescription_ = wrappingLabel(QString(), empty);
    emptyDescription_->setObjectName(QStringLiteral("structure.empty.description"));
    emptyDescription_->setAlignment(Qt::AlignHCenter);
    TextStyle::secondary(*emptyDescription_);
    stack->addWidget(emptyDescription_);
    stack->addStretch(1);
    return empty;
}

QWidget* StructureWorkspace::makePreparing() {
    auto* preparing = new QWidget(content_);
    preparing->setObjectName(QStringLiteral("structure.preparing"));
    auto* stack = new QVBoxLayout(preparing);
    stack->setContentsMargins(32, 32, 32, 32);
    stack->addStretch(1);
    auto* busy = new QProgressBar(preparing);
    busy->setObjectName(QStringLiteral("structure.preparing.progress"));
    // No steps to count: the bar shows that the work goes on.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumWidth(280);
    const QString doing = tr("Preparing the structure…");
    // The bar shows no text, so the caption's words also serve as its accessible name.
    busy->setAccessibleName(doing);
    stack->addWidget(busy, 0, Qt::AlignHCenter);
    auto* caption = wrappingLabel(doing, preparing);
    caption->setAlignment(Qt::AlignHCenter);
    TextStyle::secondary(*caption);
    stack->addWidget(caption);
    stack->addStretch(1);
    return preparing;
}

// Reads the page on display rather than asking the model, so the answer is what the last refresh()
// put there.
bool StructureWorkspace::showsPreparing() const {
    return content_->currentIndex() == preparingPage;
}

bool StructureWorkspace::showsEmptyState() const {
    return content_->currentIndex() == emptyPage;
}

// The guard is told to watch on every show, but the model is started only on the first. started_
// is set before start(), so another show event arriving during that call cannot start it twice.
void StructureWorkspace::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    windowGuard_->watch();
    if (started_)
        return;
    started_ = true;
    model_->start();
}

// The danger colour is worked out from the palette and set on the label, so it has to be worked
// out again when the palette changes.
void StructureWorkspace::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        tintError();
}

void StructureWorkspace::tintError() {
    // The palette may change while the sheet is being built.
    if (!error_)
        return;
    tintDanger(*error_, palette());
}

void StructureWorkspace::refresh() {
    const bool supported = model_->supported();
    // An unsupported document takes precedence: the empty state shows even if the model also
    // reports that it is preparing. The columns appear only when neither holds.
    content_->setCurrentIndex(!supported                ? emptyPage
                              : model_->preparingPlan() ? preparingPage
                                                        : columnsPage);
    if (!supported)
        emptyDescription_->setText(QString::fromStdString(model_->unsupportedReason()));
    save_->setEnabled(model_->canSave());
}

// Without an error the label gets an empty message and is hidden, so it takes no room in the
// layout.
void StructureWorkspace::refreshError() {
    const std::optional<std::string>& error = model_->error();
    error_->setMessage(error ? QString::fromStdString(*error) : QString());
    error_->setVisible(error.has_value());
}

// Brings the question in line with confirmLeaving(). It opens one only if none is visible, so a
// repeated signal does not stack a second, and withdraws a visible one once the model no longer
// asks.
void StructureWorkspace::refreshLeaving() {
    if (model_->confirmLeaving() && !(confirmation_ && confirmation_->isVisible())) {
        StructureWorkspaceModel& workspace = *model_;
        // The answers hold a reference to the model itself, so they must not run after model_ is
        // gone.
        confirmation_ =
            openStructureLeaveConfirmation(*this, {[&workspace] { workspace.confirmSave(); },
                                                   [&workspace] { workspace.discardChanges(); },
                                                   [&workspace] { workspace.keepEditing(); }});
    } else if (!model_->confirmLeaving() && confirmation_ && confirmation_->isVisible()) {
        // Answered elsewhere: the question goes without an answer of its own.
        QMessageBox* open = confirmation_;
        // Forgotten before it closes, so a nested call finds no open question. reject() emits
        // finished, so its handlers are disconnected first; otherwise closing the box would count
        // as an answer.
        confirmation_ = nullptr;
        QObject::disconnect(open, &QMessageBox::finished, nullptr, nullptr);
        open->reject();
    }
}

// The guard is told before the owner's callback runs. close_() stays last, so nothing here touches
// the sheet after the owner has acted.
void StructureWorkspace::leave() {
    windowGuard_->leave();
    close_();
}

} // namespace pelorin
