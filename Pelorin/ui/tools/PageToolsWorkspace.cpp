/*
 * Builds the page tools view and ties the list, its row model and the thumbnails to one
 * PageToolsState. Button clicks and selection edits call the state, and its `changed` signal runs
 * refresh, which rewrites the buttons, texts, rows and selection from it. The following_ flag
 * keeps selection changes made by refresh from being sent back as edits. The constructor calls
 * refresh last, because it needs the widgets to exist.
 */
#include "Pelorin/ui/tools/PageToolsWorkspace.h"

#include "Pelorin/model/tools/PagePlanListModel.h"
#include "Pelorin/model/tools/PageToolsHost.h"
#include "Pelorin/ui/tools/PagePlanRowDelegate.h"
#include "Pelorin/ui/tools/PageThumbnails.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace pelorin {

namespace {

constexpr int pageToolsDividerHeight = 18;

QString pageToolsText(const char* text) {
    return QString::fromUtf8(text);
}

// Without a project there are no bytes, and the rows keep their placeholders.
std::optional<SharedBytes> thumbnailSource(const PageToolsHost& host) {
    if (const std::optional<LocalProject>& project = host.project())
        return project->original;
    return std::nullopt;
}

QFrame* pageToolsDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is drawn in the foreground role's colour, so it follows the palette when
    // that changes.
    line->setForegroundRole(QPalette::Mid);
    line->setFixedHeight(pageToolsDividerHeight);
    return line;
}

} // namespace

// Members are initialised in the order they are declared, so host_ has to be declared before
// state_, which is built from *host_.
PageToolsWorkspace::PageToolsWorkspace(std::unique_ptr<PageToolsHost> host, Announcer& announcer,
                                       std::function<void()> close, QWidget* parent)
    : QWidget(parent), host_(std::move(host)),
      state_(std::make_unique<PageToolsState>(*host_, std::move(close))) {
    setObjectName(QStringLiteral("page-tools"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    column->addWidget(makeHeader());

    explanation_ = wrappingLabel(QString(), this);
    explanation_->setObjectName(QStringLiteral("pages.explanation"));
    explanation_->setFont(TextStyle::callout(explanation_->font()));
    TextStyle::secondary(*explanation_);
    column->addWidget(explanation_);

    error_ = AnnouncingLabel::sentence(announcer, this, QStringLiteral("pages.error"));
    tintDanger(*error_, palette());
    column->addWidget(error_);
    column->addWidget(makeButtonRow());

    // The source PDF opens off this thread, once per render thread, when a row is first drawn.
    thumbnails_ = new PageThumbnails(thumbnailSource(*host_), this);
    rows_ = new PagePlanListModel(this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("pages.list"));
    list_->setAccessibleName(tr("Pages"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list can then take one row's size for the others instead of measuring each, which holds
    // as long as the delegate gives them the same height.
    list_->setUniformItemSizes(true);
    // A view does not take ownership of its delegate, so the list is also made its parent.
    list_->setItemDelegate(new PagePlanRowDelegate(*thumbnails_, list_));
    list_->setModel(rows_);
    column->addWidget(list_, 1);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("pages.summary"));
    summary_->setTextFormat(Qt::PlainText);
    TextStyle::secondaryCaption(*summary_);
    column->addWidget(summary_);

    // setModel gives the list its selection model, so this connection has to come after it;
    // setting another model later would need a new connection.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PageToolsWorkspace::selectionEdited);
    connect(thumbnails_, &PageThumbnails::ready, this, &PageToolsWorkspace::thumbnailReady);
    connect(state_.get(), &PageToolsState::changed, this, &PageToolsWorkspace::refresh);
    refresh();
}

// Members such as state_ are destroyed before the QWidget base deletes its children, so left alone
// the list would outlive the state. Deleting a child also takes it off its parent's list, so it is
// not deleted twice.
PageToolsWorkspace::~PageToolsWorkspace() {
    // The list draws with the thumbnails and the state until it goes: it goes first.
    delete list_;
}

QWidget* PageToolsWorkspace::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* title = new HeadingLabel(pageToolsText(PageToolsState::title), header);
    title->setFont(TextStyle::headline(TextStyle::title2(title->font())));
    row->addWidget(title);
    row->addStretch(1);
    cancel_ = new QPushButton(pageToolsText(PageToolsState::cancelTitle), header);
    cancel_->setObjectName(QStringLiteral("pages.cancel"));
    cancel_->setAutoDefault(false);
    cancel_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cancel_, &QPushButton::clicked, this, [this] { state_->cancel(); });
    row->addWidget(cancel_);
    create_ = new QPushButton(pageToolsText(PageToolsState::createTitle), header);
    create_->setObjectName(QStringLiteral("pages.create"));
    create_->setAutoDefault(false);
    AccentStyle::apply(*create_);
    connect(create_, &QPushButton::clicked, this, [this] { state_->create(); });
    row->addWidget(create_);
    return header;
}

QWidget* PageToolsWorkspace::makeButtonRow() {
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Ties a button to its action and to the test that enables it, both members of PageToolsState.
    // `rearranging` marks the buttons that refresh hides when the state does not rearrange pages.
    // The click handler copies `action`, since it outlives this function.
    const auto add = [&](const char* title, const char* name, void (PageToolsState::*action)(),
                         bool (PageToolsState::*enabled)() const, bool rearranging) {
        auto* button = new QPushButton(pageToolsText(title), holder);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        // unique_ptr has no ->* operator, hence the plain pointer.
        connect(button, &QPushButton::clicked, this, [this, action] { (state_.get()->*action)(); });
        row->addWidget(button);
        // The title is kept as a pointer, so it must point to text that outlives the workspace, as
        // the constants of PageToolsState do.
        rowButtons_.push_back({title, button, enabled, rearranging});
    };
    const auto divide = [&] {
        rowDividers_.push_back(pageToolsDivider(holder));
        row->addWidget(rowDividers_.back());
    };
    using State = PageToolsState;
    add(State::rotateLeftTitle, "pages.rotate-left", &State::rotateLeft, &State::canRotate, false);
    add(State::rotateRightTitle, "pages.rotate-right", &State::rotateRight, &State::canRotate,
        false);
    divide();
    add(State::moveUpTitle, "pages.move-up", &State::moveUp, &State::canMove, true);
    add(State::moveDownTitle, "pages.move-down", &State::moveDown, &State::canMove, true);
    divide();
    add(State::removeTitle, "pages.remove", &State::remove, &State::canRemove, true);
    add(State::keepTitle, "pages.keep", &State::keepSelected, &State::canKeep, true);
    row->addStretch(1);
    add(State::startOverTitle, "pages.start-over", &State::startOver, &State::canStartOver, false);
    return holder;
}

// Compares the text and not the pointers, so an equal string from elsewhere finds the button too.
// An unknown title gives null, and `title` itself must not be null.
QPushButton* PageToolsWorkspace::rowButton(const char* title) const {
    for (const RowButton& held : rowButtons_)
        if (std::strcmp(held.title, title) == 0)
            return held.button;
    return nullptr;
}

void PageToolsWorkspace::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The danger colour is derived from the palette, so it is worked out again when the palette
    // changes. The error line is tested because such an event can arrive before the constructor
    // has made it.
    if (event->type() == QEvent::PaletteChange && error_)
        tintDanger(*error_, palette());
}

void PageToolsWorkspace::refresh() {
    const PageToolsState& state = *state_;
    create_->setEnabled(state.canCreate());
    explanation_->setText(QString::fromStdString(state.explanation()));
    const std::optional<std::string>& error = state.error();
    // The text first: the line announces it when it is first shown.
    error_->setMessage(QString::fromStdString(error.value_or(std::string())));
    error_->setVisible(error.has_value());

    const bool rearranges = state.rearranges();
    for (const RowButton& held : rowButtons_) {
        // Calls the test stored with the button on the current state, so a new button needs no
        // code here.
        held.button->setEnabled((state.*held.enabled)());
        held.button->setVisible(rearranges || !held.rearranging);
    }
    // The dividers set off the move and remove groups; with those hidden they would stand between
    // nothing.
    for (QFrame* line : rowDividers_)
        line->setVisible(rearranges);

    // Should new rows disturb the list's selection, the flag stops selectionEdited from storing
    // that in the state before showSelection has read the wanted pages. It must cover both calls
    // and be lowered afterwards, or the user's own selections would be ignored.
    following_ = true;
    rows_->setPlan(state.plan());
    showSelection();
    following_ = false;
    summary_->setText(QString::fromStdString(state.summary()));
}

// Gathers source page numbers and not rows, so the result can be compared with the state's
// selection even after pages have moved: page 5 stays 5 whether it sits in row 4 or row 3.
std::set<std::int64_t> PageToolsWorkspace::shownSelection() const {
    std::set<std::int64_t> pages;
    for (const QModelIndex& index : list_->selectionModel()->selectedIndexes())
        pages.insert(index.data(PagePlanListModel::SourceRole).value<qint64>());
    return pages;
}

void PageToolsWorkspace::showSelection() {
    // When both agree nothing is touched. This is the usual case after the user's own click, where
    // the state already took its selection from the list.
    if (shownSelection() == state_->selection())
        return;
    QItemSelection wanted;
    for (const std::int64_t source : state_->selection()) {
        // A selected page that has no row in the plan is skipped: with 2 and 5 selected and no row
        // for 2, just the row of page 5 is marked.
        if (const std::optional<int> row = rows_->rowOf(source)) {
            const QModelIndex index = rows_->index(*row);
            wanted.select(index, index);
        }
    }
    // Replaces the selection in one step, so the list does not pass through a state with nothing
    // selected.
    list_->selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
}

// Sends the whole selection and not the difference. If the state answers with `changed`, refresh
// runs, finds the two selections equal and leaves the list as it is, so the exchange ends there.
void PageToolsWorkspace::selectionEdited() {
    if (!following_)
        state_->select(shownSelection());
}

// Repaints the one row concerned, and its painting asks for the image again. The page may have
// left the plan while it was rendering, and then there is no row to update.
void PageToolsWorkspace::thumbnailReady(std::int64_t page) {
    if (const std::optional<int> row = rows_->rowOf(page))
        list_->update(rows_->index(*row));
}

} // namespace pelorin
