/*
 * Shows a NavigationModel as a sheet and passes the user's actions back to it. The buttons and the
 * mode picker call the model, and its signals lead to the refresh methods, which read the model's
 * current state and bring the widgets into line with it. The widget owns the host and the model;
 * the model is built on a reference to the host, so the host is made first and destroyed last. The
 * discard question and the heading proposal are windows of their own, each followed by a QPointer
 * that also tells whether it is open.
 */
#include "Pelorin/ui/NavigationWorkspace.h"

#include "Pelorin/model/DocumentNavigationHost.h"
#include "Pelorin/model/SharedPoolExecutor.h"
#include "Pelorin/ui/Announcer.h"
#include "Pelorin/ui/BookmarkEditor.h"
#include "Pelorin/ui/DangerText.h"
#include "Pelorin/ui/DiscardConfirmation.h"
#include "Pelorin/ui/HeadingProposalView.h"
#include "Pelorin/ui/PageLabelEditor.h"
#include "Pelorin/ui/SegmentedPicker.h"
#include "Pelorin/ui/SheetActionRow.h"
#include "Pelorin/ui/SheetWindowGuard.h"
#include "Pelorin/ui/WrappingLabel.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin {

namespace {

using Mode = NavigationModel::Mode;

// The picker's buttons and the pages of content_ follow this order, 0 for bookmarks and 1 for
// labels. A new mode needs a place in all three and in navigationModeIndex, which gives 1 for
// everything but bookmarks.
constexpr Mode navigationModes[] = {Mode::bookmarks, Mode::labels};

std::size_t navigationModeIndex(Mode mode) {
    return mode == Mode::bookmarks ? 0 : 1;
}

} // namespace

NavigationWorkspace::NavigationWorkspace(std::unique_ptr<NavigationHost> host, Executor& executor,
                                         NavigationModel::HeadingReader headings,
                                         Announcer& announcer, std::function<void()> close,
                                         QWidget* parent)
    : QWidget(parent), host_(std::move(host)),
      model_(std::make_unique<NavigationModel>(*host_, executor, std::move(headings))),
      close_(std::move(close)), announcer_(announcer) {
    // Closing the sheet's window is Cancel: it asks before unsaved changes are dropped.
    windowGuard_ = new SheetWindowGuard(*this, [this] { model_->cancel(); });
    setObjectName(QStringLiteral("navigation-workspace"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(makeHeader());
    column->addWidget(makePicker(), 0, Qt::AlignLeft);

    error_ = AnnouncingLabel::sentence(announcer_, this, QStringLiteral("navigation.error"));
    column->addWidget(error_);

    reason_ = wrappingLabel(QString(), this);
    reason_->setObjectName(QStringLiteral("navigation.reason"));
    reason_->setTextFormat(Qt::PlainText);
    column->addWidget(reason_);

    content_ = new QStackedWidget(this);
    bookmarks_ = new BookmarkEditor(*model_, content_);
    pageLabels_ = new PageLabelEditor(*model_, content_);
    content_->addWidget(bookmarks_);
    content_->addWidget(pageLabels_);
    column->addWidget(content_, 1);
    tint();

    connect(model_.get(), &NavigationModel::changedState, this, &NavigationWorkspace::refresh);
    connect(model_.get(), &NavigationModel::errorChanged, this, &NavigationWorkspace::refreshError);
    connect(model_.get(), &NavigationModel::confirmCancelChanged, this,
            &NavigationWorkspace::refreshConfirmation);
    connect(model_.get(), &NavigationModel::proposalChanged, this,
            &NavigationWorkspace::refreshProposal);
    connect(model_.get(), &NavigationModel::closeRequested, this, &NavigationWorkspace::leave);
    // The signals are connected before loading, and the two calls after it fill the widgets even
    // if loading emits nothing.
    model_->load();
    refresh();
    refreshError();
}

NavigationWorkspace* NavigationWorkspace::make(DocumentModel& editor, Announcer& announcer,
                                               std::function<void()> close) {
    // The pool, not the sheet, waits for a proposal: closing the sheet lets it go.
    static SharedPoolExecutor proposals;
    // No parent is passed, so the caller has to give the sheet one or delete it.
    return new NavigationWorkspace(std::make_unique<DocumentNavigationHost>(editor), proposals,
                                   NavigationModel::readHeadings, announcer, std::move(close));
}

NavigationWorkspace::~NavigationWorkspace() {
    // The editors read the model while they go; they go first.
    const QList<QObject*> children = this->children();
    // Walks over a copy, because each delete takes the child out of the live list. Left to the
    // QWidget destructor, the editors would go only after the members, model_ among them, were
    // already destroyed.
    for (QObject* child : children)
        if (child->isWidgetType())
            delete child;
}

QWidget* NavigationWorkspace::makeHeader() {
    const SheetActionRow header = makeSheetActionRow(
        *this, tr("Document navigation"), tr("Save draft"), QStringLiteral("navigation"),
        [this] { model_->cancel(); }, [this] { model_->save(); });
    cancel_ = header.cancel;
    save_ = header.save;
    return header.row;
}

QWidget* NavigationWorkspace::makePicker() {
    return makeSegmentedPicker(*this, QStringLiteral("navigation.mode"), tr("Navigation"), 300,
                               {{tr("Bookmarks"), QStringLiteral("navigation.mode.bookmarks")},
                                {tr("Page labels"), QStringLiteral("navigation.mode.labels")}},
                               modes_, [this](std::size_t index) {
                                   model_->setMode(navigationModes[index]);
                                   refresh(); // a click on the shown mode unchecks it
                               });
}

QPushButton* NavigationWorkspace::modeButton(Mode mode) const {
    return modes_[navigationModeIndex(mode)];
}

void NavigationWorkspace::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    windowGuard_->watch();
}

void NavigationWorkspace::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The colours of the two lines are worked out from the palette, so they are set again when it
    // changes, for example on a switch to a dark theme.
    if (event->type() == QEvent::PaletteChange)
        tint();
}

void NavigationWorkspace::tint() {
    // Both are null until the constructor has made them, and a palette change may lead here
    // earlier.
    if (!error_ || !reason_)
        return;
    tintDanger(*error_, palette());
    tintDanger(*reason_, palette());
}

void NavigationWorkspace::refresh() {
    save_->setEnabled(model_->canEdit());
    const std::size_t shown = navigationModeIndex(model_->mode());
    for (std::size_t index = 0; index < modes_.size(); ++index)
        modes_[index]->setChecked(index == shown);
    // A document whose navigation the engine could not read shows why, and no editor.
    const std::optional<std::string> reason = model_->navigationReason();
    reason_->setText(reason ? QString::fromStdString(*reason) : QString());
    reason_->setVisible(reason.has_value());
    // The editors are hidden but still kept up to date below, so they are ready once the reason is
    // gone.
    content_->setVisible(!reason);
    content_->setCurrentIndex(static_cast<int>(shown));
    // Only the shown editor is refreshed. The other one may be out of date until its mode is
    // picked, when the picker's callback runs refresh again.
    if (shown == 0)
        bookmarks_->refresh();
    else
        pageLabels_->refresh();
}

void NavigationWorkspace::refreshError() {
    const std::optional<std::string>& error = model_->error();
    error_->setMessage(error ? QString::fromStdString(*error) : QString());
    error_->setVisible(error.has_value());
}

void NavigationWorkspace::refreshConfirmation() {
    // A repeated signal while the question is open does not open a second one. Once the box is
    // deleted the QPointer is null, and the next cancel can ask again.
    if (model_->confirmCancel() && !confirmation_) {
        NavigationModel& navigation = *model_;
        confirmation_ = openDiscardConfirmation(
            *this, tr("Discard your navigation changes?"), QStringLiteral("navigation.discard"),
            [&navigation] { navigation.discard(); }, [&navigation] { navigation.keepEditing(); });
    }
}

void NavigationWorkspace::refreshProposal() {
    const std::optional<HeadingOutlineProposal>& proposal = model_->proposal();
    if (!proposal) {
        // The model has dropped its proposal, so an open sheet goes too. Its reject emits
        // finished, and the handler below then calls closeProposal although no proposal is left.
        if (proposalSheet_)
            proposalSheet_->reject();
        return;
    }
    // A proposal that changes while the sheet is open does not rebuild the view.
    if (proposalSheet_)
        return;
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("navigation.proposal"));
    sheet->setWindowTitle(tr("Bookmarks from headings"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    NavigationModel& navigation = *model_;
    layout->addWidget(new HeadingProposalView(
        *proposal,
        [&navigation](std::vector<OutlineEntry> entries) {
            navigation.addProposed(std::move(entries));
        },
        [sheet] { sheet->reject(); }, sheet));
    sheet->resize(560, 560);
    // This runs however the sheet ends. The pointer is cleared first: if closeProposal makes the
    // model emit proposalChanged, refreshProposal finds no sheet and does not reject it a second
    // time.
    connect(sheet, &QDialog::finished, this, [this] {
        proposalSheet_ = nullptr;
        model_->closeProposal();
    });
    proposalSheet_ = sheet;
    sheet->open();
}

void NavigationWorkspace::leave() {
    // The guard is told before the callback runs, as the callback may close the window, and a
    // close seen by the guard counts as Cancel.
    windowGuard_->leave();
    close_();
}

} // namespace pelorin
