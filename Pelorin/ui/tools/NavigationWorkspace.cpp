/*
 * Puts the bookmark and page label editors into one sheet with a shared header, mode picker and
 * error line, all driven by NavigationModel. User actions call the model; its signals bring back
 * refresh, the error line, the discard question and the heading proposal. The proposal opens as a
 * dialog of its own over the sheet, and proposalSheet_ points to it for as long as it is open. The
 * model has to outlive the views, which the destructor sees to.
 */
#include "Pelorin/ui/tools/NavigationWorkspace.h"

#include "Pelorin/model/shell/SharedPoolExecutor.h"
#include "Pelorin/model/tools/DocumentNavigationHost.h"
#include "Pelorin/ui/tools/BookmarkEditor.h"
#include "Pelorin/ui/tools/HeadingProposalView.h"
#include "Pelorin/ui/tools/PageLabelEditor.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/sheets/FittedSheet.h"

#include <QDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin {

namespace {

using Mode = NavigationModel::Mode;

// Position is what ties the modes together: this array, navigationModeIndex(), the picker's
// entries and the editors added to the stack all use 0 for bookmarks and 1 for labels. A new mode
// has to be added to all four in the same place.
constexpr Mode navigationModes[] = {Mode::bookmarks, Mode::labels};

std::size_t navigationModeIndex(Mode mode) {
    return mode == Mode::bookmarks ? 0 : 1;
}

} // namespace

// The cancel handler is given to the base class before model_ exists. That works because it
// captures this and reads model_ only when it is called. The model is built on *host_, so host_
// has to be initialised first.
NavigationWorkspace::NavigationWorkspace(std::unique_ptr<NavigationHost> host, Executor& executor,
                                         NavigationModel::HeadingReader headings,
                                         Announcer& announcer, std::function<void()> close,
                                         QWidget* parent)
    // Closing the sheet's window is Cancel: it asks before unsaved changes are dropped.
    : ModeSheet(
          QStringLiteral("navigation-workspace"), announcer, std::move(close),
          [this] { model_->cancel(); }, parent),
      host_(std::move(host)),
      model_(std::make_unique<NavigationModel>(*host_, executor, std::move(headings))) {
    QVBoxLayout& column = this->column();
    column.addWidget(makeHeader(
        tr("Document navigation"), tr("Save draft"), QStringLiteral("navigation"),
        [this] { model_->cancel(); }, [this] { model_->save(); }));
    column.addWidget(makePicker(QStringLiteral("navigation.mode"), tr("Navigation"), 300,
                                {{tr("Bookmarks"), QStringLiteral("navigation.mode.bookmarks")},
                                 {tr("Page labels"), QStringLiteral("navigation.mode.labels")}},
                                [this](std::size_t index) {
                                    model_->setMode(navigationModes[index]);
                                    // Called directly, so the visible editor changes even if
                                    // setMode() sends no changedState.
                                    refresh();
                                }),
                     0, Qt::AlignLeft);
    column.addWidget(makeErrorLine(QStringLiteral("navigation.error")));

    reason_ = wrappingLabel(QString(), this);
    reason_->setObjectName(QStringLiteral("navigation.reason"));
    reason_->setTextFormat(Qt::PlainText);
    tintAsDanger(*reason_);
    column.addWidget(reason_);

    QStackedWidget& modes = addModes();
    bookmarks_ = new BookmarkEditor(*model_, &modes);
    pageLabels_ = new PageLabelEditor(*model_, &modes);
    modes.addWidget(bookmarks_);
    modes.addWidget(pageLabels_);

    // Connected ahead of load(), so nothing it signals is missed. The refresh and showError calls
    // after it set the first state even when load() signals nothing.
    connect(model_.get(), &NavigationModel::changedState, this, &NavigationWorkspace::refresh);
    connect(model_.get(), &NavigationModel::errorChanged, this,
            [this] { showError(model_->error()); });
    connect(model_.get(), &NavigationModel::confirmCancelChanged, this,
            &NavigationWorkspace::refreshConfirmation);
    connect(model_.get(), &NavigationModel::proposalChanged, this,
            &NavigationWorkspace::refreshProposal);
    connect(model_.get(), &NavigationModel::closeRequested, this, [this] { leave(); });
    model_->load();
    refresh();
    showError(model_->error());
}

// One executor, created on the first call and kept until the program ends, serves every sheet made
// here, so work in it is not tied to the life of a single sheet. No parent is passed, so the
// caller has to place the returned sheet.
NavigationWorkspace* NavigationWorkspace::make(DocumentModel& editor, Announcer& announcer,
                                               std::function<void()> close) {
    // The pool, not the sheet, waits for a proposal: closing the sheet lets it go.
    static SharedPoolExecutor proposals;
    return new NavigationWorkspace(std::make_unique<DocumentNavigationHost>(editor), proposals,
                                   NavigationModel::readHeadings, announcer, std::move(close));
}

// Runs before the members are destroyed, so the editors go while the model they refer to still
// exists; the base class destructor would come too late.
NavigationWorkspace::~NavigationWorkspace() {
    deleteViews();
}

QPushButton* NavigationWorkspace::modeButton(Mode mode) const {
    // Qualified because this class's modeButton(Mode) hides the base version that takes an index.
    return ModeSheet::modeButton(navigationModeIndex(mode));
}

void NavigationWorkspace::refresh() {
    saveButton()->setEnabled(model_->canEdit());
    const std::size_t shown = navigationModeIndex(model_->mode());
    showMode(shown);
    // A document whose navigation the engine could not read shows why, and no editor.
    const std::optional<std::string> reason = model_->navigationReason();
    reason_->setText(reason ? QString::fromStdString(*reason) : QString());
    reason_->setVisible(reason.has_value());
    modeStack().setVisible(!reason);
    // Only the editor on show is refreshed. The other may be out of date until the picker switches
    // to it, which runs refresh() again.
    if (shown == 0)
        bookmarks_->refresh();
    else
        pageLabels_->refresh();
}

// The signal also comes when the question is withdrawn; there is nothing to open then.
void NavigationWorkspace::refreshConfirmation() {
    if (!model_->confirmCancel())
        return;
    NavigationModel& navigation = *model_;
    askToDiscard(
        tr("Discard your navigation changes?"), QStringLiteral("navigation.discard"),
        [&navigation] { navigation.discard(); }, [&navigation] { navigation.keepEditing(); });
}

// Brings the dialog in line with the model's proposal: no proposal closes an open dialog, a first
// one opens it, and a change while it is open leaves it as it is.
void NavigationWorkspace::refreshProposal() {
    const std::optional<HeadingOutlineProposal>& proposal = model_->proposal();
    if (!proposal) {
        if (proposalSheet_)
            proposalSheet_->reject();
        return;
    }
    if (proposalSheet_)
        return;
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("navigation.proposal"));
    sheet->setWindowTitle(tr("Bookmarks from headings"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    NavigationModel& navigation = *model_;
    // The view receives its own copy of the proposal, so it can go on reading it after the model
    // has dropped the original.
    auto* view = new HeadingProposalView(
        *proposal,
        [&navigation](std::vector<OutlineEntry> entries) {
            navigation.addProposed(std::move(entries));
        },
        [sheet] { sheet->reject(); });
    new FittedSheet(*sheet, view, proposalSize);
    // Every way of finishing the dialog, by its close button, Escape or the model dropping the
    // proposal, ends here. The pointer is cleared before closeProposal(), so if that signals
    // proposalChanged, refreshProposal() finds no dialog and does not reject it a second time.
    connect(sheet, &QDialog::finished, this, [this] {
        proposalSheet_ = nullptr;
        model_->closeProposal();
    });
    proposalSheet_ = sheet;
    sheet->open();
}

} // namespace pelorin
