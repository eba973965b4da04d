/*
 * Shows the saved projects in a searchable list, split into active and archived, with actions to
 * open, rename, archive and delete, and below it the files that could not be opened. Input goes to
 * a ProjectLibraryState; its changed signal calls refresh, which fills both lists, sets titles and
 * enabled states, and fits the sheet's height. The first show starts loading. Renaming, deleting
 * and removing go through window-modal boxes that return at once and call the state when
 * confirmed.
 */
#include "Pelorin/ui/projects/ProjectLibrary.h"

#include "Pelorin/model/shell/ShortDateTime.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/EmptyStateView.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/pickers/SegmentedPicker.h"
#include "Pelorin/ui/widgets/rows/CaptionedRowDelegate.h"
#include "Pelorin/ui/widgets/rows/RowActions.h"
#include "Pelorin/ui/widgets/sheets/FittedSheet.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/sheets/SheetTitleRow.h"
#include "core/base/Text.h"

#include <QDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelorin {

namespace {

// Upper limit for the height of the scroll area with the unopenable files; a longer list scrolls
// inside it.
constexpr int unavailableListHeight = 150;

// Takes UTF-8 text over as it stands, so names and ids are not looked up for translation.
QString libraryText(const std::string& text) {
    return QString::fromStdString(text);
}

// The shade depends on whether the button's palette is dark or light at the moment of the call.
void paintDestructive(QPushButton& button) {
    // Enabled only: a disabled button keeps the style's muted text.
    QPalette destructive = button.palette();
    const QColor danger = Brand::danger.in(Brand::isDark(button.palette()));
    for (auto group : {QPalette::Active, QPalette::Inactive})
        destructive.setColor(group, QPalette::ButtonText, danger);
    button.setPalette(destructive);
}

QLabel* libraryLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

} // namespace

ProjectLibrary::ProjectLibrary(DocumentModel& editor, ProjectStore& store, Executor& executor,
                               Announcer& announcer, std::function<void()> close, QWidget* parent)
    : QWidget(parent), state_(editor, store, executor, QLocale().name().toStdString()) {
    setObjectName(QStringLiteral("projects"));
    // The width is constant, but the height comes from the state and can change, so fitHeight sets
    // it again later.
    setFixedSize(ProjectLibraryState::widthPoints, state_.heightPoints());
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(14);
    stack->addWidget(new SheetTitleRow(tr(ProjectLibraryState::title), std::move(close), this));
    stack->addWidget(makeSearchRow());

    loading_ = new QWidget(this);
    auto* loadingRow = new QHBoxLayout(loading_);
    loadingRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(loading_);
    spinner->setRange(0, 0);
    spinner->setFixedWidth(80);
    spinner->setAccessibleName(tr(ProjectLibraryState::loadingLine));
    loadingRow->addWidget(spinner);
    loadingRow->addWidget(new QLabel(tr(ProjectLibraryState::loadingLine), loading_), 1);
    stack->addWidget(loading_);

    error_ = AnnouncingLabel::sentence(announcer, this, QStringLiteral("projects.error"));
    tintDanger(*error_, palette());
    stack->addWidget(error_);

    // The empty view and the list take the same stretch and stand in for one another; refresh
    // decides which is visible.
    empty_ = new EmptyStateView(QStringLiteral("folder"), QString(), QString(), this);
    empty_->setObjectName(QStringLiteral("projects.empty"));
    stack->addWidget(empty_, 1);

    list_ = new QListWidget(this);
    // A row opens its project on a double click and, for assistive technology, by its action.
    const auto openRow = [this](QListWidgetItem& item) {
        // The row carries its project's id as text; text that does not parse opens nothing.
        if (const auto id = Uuid::parse(item.data(Qt::UserRole).toString().toStdString()))
            state_.open(*id);
    };
    offerRowActions(*list_, {{tr("Open project"), openRow}});
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [openRow](QListWidgetItem* item) { openRow(*item); });
    CaptionedRowDelegate::install(*list_, {.vertical = 5, .side = 6});
    list_->setObjectName(QStringLiteral("projects.list"));
    list_->setAccessibleName(tr("Saved projects"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSpacing(2);
    stack->addWidget(list_, 1);
    stack->addWidget(makeActionRow());

    unavailableGroup_ = new QGroupBox(this);
    unavailableGroup_->setObjectName(QStringLiteral("projects.unavailable"));
    auto* groupColumn = new QVBoxLayout(unavailableGroup_);
    auto* scroll = new QScrollArea(unavailableGroup_);
    holdsControls(*scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setMaximumHeight(unavailableListHeight);
    // Created without a parent because setWidget hands it to the scroll area, which then owns it
    // along with the rows added later.
    auto* rows = new QWidget;
    unavailableRows_ = new QVBoxLayout(rows);
    unavailableRows_->setContentsMargins(4, 4, 4, 4);
    unavailableRows_->setSpacing(12);
    scroll->setWidget(rows);
    groupColumn->addWidget(scroll);
    stack->addWidget(unavailableGroup_);

    // A null item means that no row is current, and the state's selection is cleared. fillList
    // blocks this signal, so what arrives here comes from outside a fill.
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        state_.setSelected(item ? Uuid::parse(item->data(Qt::UserRole).toString().toStdString())
                                : std::nullopt);
    });
    connect(&state_, &ProjectLibraryState::changed, this, &ProjectLibrary::refresh);
    // Needs the widgets made above, including those from makeSearchRow and makeActionRow, so it
    // has to stay after them.
    refresh();
}

QWidget* ProjectLibrary::makeSearchRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit(row);
    search_->setObjectName(QStringLiteral("projects.search"));
    search_->setPlaceholderText(tr(ProjectLibraryState::searchPlaceholder));
    search_->setAccessibleName(tr(ProjectLibraryState::searchPlaceholder));
    search_->setClearButtonEnabled(true);
    layout->addWidget(search_, 1);
    // The segments start without titles because refresh writes them together with the current
    // counts.
    picker_ = new SegmentedPicker(tr("Show"), {QString(), QString()}, row);
    picker_->setObjectName(QStringLiteral("projects.view"));
    picker_->setFixedWidth(230);
    layout->addWidget(picker_);
    // textChanged also covers changes made by code. refresh does not write to this field, so no
    // loop arises.
    connect(search_, &QLineEdit::textChanged, this,
            [this](const QString& text) { state_.setSearch(text.toStdString()); });
    connect(picker_, &SegmentedPicker::chosen, this,
            [this](int index) { state_.setShowArchived(index == 1); });
    return row;
}

// The archive button gets no title here, since its text depends on the view and is set in refresh.
QWidget* ProjectLibrary::makeActionRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    rename_ = new QPushButton(tr("Rename…"), row);
    rename_->setObjectName(QStringLiteral("projects.rename"));
    archive_ = new QPushButton(row);
    archive_->setObjectName(QStringLiteral("projects.archive"));
    delete_ = new QPushButton(tr("Delete…"), row);
    delete_->setObjectName(QStringLiteral("projects.delete"));
    paintDestructive(*delete_);
    open_ = new QPushButton(tr("Open selected project"), row);
    open_->setObjectName(QStringLiteral("projects.open"));
    // Return in the surrounding dialog presses this button. The others give up auto-default below,
    // or the one with the focus would take over that role.
    open_->setDefault(true);
    AccentStyle::apply(*open_);
    for (QPushButton* button : {rename_, archive_, delete_})
        button->setAutoDefault(false);
    layout->addWidget(rename_);
    layout->addWidget(archive_);
    layout->addWidget(delete_);
    layout->addStretch(1);
    layout->addWidget(open_);
    // The selection is read at the time of the click, and without a selected project nothing
    // happens. The same holds for the archive and delete handlers.
    connect(rename_, &QPushButton::clicked, this, [this] {
        if (const auto project = state_.selectedProject())
            askRename(*project);
    });
    connect(archive_, &QPushButton::clicked, this, [this] {
        if (const auto project = state_.selectedProject())
            state_.setArchived(*project, !state_.showArchived());
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        if (const auto project = state_.selectedProject())
            confirmDelete(*project);
    });
    connect(open_, &QPushButton::clicked, &state_, &ProjectLibraryState::openSelected);
    return row;
}

void ProjectLibrary::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Loading and focus belong to the first show; showing the sheet again keeps the loaded list
    // and the focus.
    if (std::exchange(started_, true))
        return;
    search_->setFocus(Qt::OtherFocusReason);
    state_.reload();
}

// Reuses the rows in place instead of clearing the list, so an item stays the same object while
// its row exists. Going from 5 rows to 3 deletes rows 4 and 3 and rewrites 0 to 2; going from 3 to
// 5 rewrites three and appends two.
void ProjectLibrary::fillList() {
    const std::vector<SavedProject> shown = state_.visible();
    // Removing the current item or setting the current row would emit currentItemChanged and
    // overwrite the very selection that is applied below.
    const QSignalBlocker quiet(list_);
    // takeItem passes ownership to the caller, so the item has to be deleted here.
    while (list_->count() > static_cast<int>(shown.size()))
        delete list_->takeItem(list_->count() - 1);
    for (std::size_t row = 0; row < shown.size(); ++row) {
        QListWidgetItem* item = list_->item(static_cast<int>(row));
        if (!item)
            item = new QListWidgetItem(list_);
        const SavedProject& project = shown[row];
        // The caption joins page count and date: 1 gives "1 page · " and 12 gives "12 pages · ",
        // each followed by the short date.
        CaptionedRowDelegate::setTexts(*item, libraryText(project.name),
                                       QString::number(project.pages) +
                                           (project.pages == 1 ? tr(" page · ") : tr(" pages · ")) +
                                           libraryText(shortDateTime(project.modified)));
        item->setData(Qt::UserRole, libraryText(project.id.text()));
    }
    // A reused row may now stand for another project, so the current row is set anew from the
    // state once the ids are in place.
    for (std::size_t row = 0; row < shown.size(); ++row) {
        if (state_.selected() == shown[row].id)
            list_->setCurrentRow(static_cast<int>(row));
    }
    // Row -1 leaves the list without a current item.
    if (!state_.selectedProject())
        list_->setCurrentRow(-1);
}

// Rebuilds the entries just when the files differ from the copy kept of the last build. The title,
// the visibility and the buttons' enabled state are renewed on each call, as they can change while
// the files stay the same.
void ProjectLibrary::fillUnavailable() {
    const std::vector<UnavailableProject>& files = state_.unavailable();
    const auto sameFiles = [&] {
        // Two lists count as equal when they have the same length and agree, position by position,
        // in file name and failure.
        return std::ranges::equal(files, unavailableShown_,
                                  [](const UnavailableProject& a, const UnavailableProject& b) {
                                      return a.fileName == b.fileName && a.failure == b.failure;
                                  });
    };
    if (!sameFiles()) {
        unavailableShown_ = files;
        // These pointers refer to buttons inside the entries deleted next, so they are dropped
        // first.
        removeButtons_.clear();
        // takeAt hands over the layout item but not its widget, so both are deleted. An entry's
        // own button merely opens a box, so this does not run from inside that button's click.
        while (QLayoutItem* item = unavailableRows_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const QLocale locale;
        for (const UnavailableProject& file : files) {
            // Has no parent yet; adding it to the layout at the end of the loop gives it to the
            // widget that holds the rows.
            auto* entry = new QWidget;
            auto* row = new QHBoxLayout(entry);
            row->setContentsMargins(0, 0, 0, 0);
            auto* column = new QVBoxLayout;
            column->setSpacing(3);
            const QString saved = file.modified
                                      ? tr("Saved ") + libraryText(shortDateTime(*file.modified))
                                      : tr("Unknown date");
            // The traditional format divides by 1024, so 1536 bytes read as 1.50 kB in an English
            // locale.
            auto* when = libraryLabel(
                saved + QStringLiteral(" · ") +
                    locale.formattedDataSize(file.sizeBytes, 2, QLocale::DataSizeTraditionalFormat),
                TextStyle::callout(font()), entry);
            column->addWidget(when);
            // A file without a reason of its own gets the general line that it cannot be opened.
            auto* reason =
                libraryLabel(libraryText(file.reason().empty() ? ProjectLibraryState::cannotOpen
                                                               : file.reason()),
                             TextStyle::caption(font()), entry);
            TextStyle::secondary(*reason);
            column->addWidget(reason);
            auto* name = libraryLabel(
                libraryText(file.fileName),
                TextStyle::caption(QFontDatabase::systemFont(QFontDatabase::FixedFont)), entry);
            // The file name can be selected, by keyboard too, so that it can be copied.
            name->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            TextStyle::secondary(*name);
            column->addWidget(name);
            row->addLayout(column, 1);
            // Files whose failure does not allow removal are listed without a button.
            if (file.failure.canOfferRemoval()) {
                auto* remove = new QPushButton(tr("Remove…"), entry);
                remove->setAutoDefault(false);
                // The buttons all carry the same text, so the file name tells assistive technology
                // which one this is.
                remove->setAccessibleDescription(libraryText(file.fileName));
                connect(remove, &QPushButton::clicked, this,
                        [this, file] { confirmRemoval(file); });
                row->addWidget(remove, 0, Qt::AlignTop);
                removeButtons_.push_back(remove);
            }
            unavailableRows_->addWidget(entry);
        }
    }
    unavailableGroup_->setTitle(QString::number(files.size()) +
                                tr(" saved project(s) could not be opened. Nothing is removed "
                                   "unless you choose."));
    unavailableGroup_->setVisible(!files.empty());
    // Runs for kept entries as well, because blocked() can change without any change in the files.
    for (QPushButton* remove : removeButtons_)
        remove->setEnabled(!state_.blocked());
}

// Does nothing while the size already fits. Otherwise the sheet is resized first, and then a
// FittedSheet found in the same window, if there is one, is told the new size.
void ProjectLibrary::fitHeight() {
    const QSize wanted(ProjectLibraryState::widthPoints, state_.heightPoints());
    if (size() == wanted)
        return;
    setFixedSize(wanted);
    if (auto* fitted = window()->findChild<FittedSheet*>())
        fitted->setWanted(wanted);
}

void ProjectLibrary::refresh() {
    picker_->setTitle(0, tr("Active (") + QString::number(state_.activeCount()) + ')');
    picker_->setTitle(1, tr("Archived (") + QString::number(state_.archivedCount()) + ')');
    picker_->setCurrent(state_.showArchived() ? 1 : 0);
    loading_->setVisible(state_.loading());
    error_->setMessage(libraryText(state_.error().value_or(std::string())));
    error_->setVisible(state_.error().has_value());
    // Has to come before the check for emptiness, which counts the rows of the list.
    fillList();
    // Loading hides both the list and the empty view. After loading, no rows and no error show the
    // empty view; no rows with an error leave the list visible, so a failure is not presented as
    // an empty library.
    const bool empty = !state_.loading() && list_->count() == 0 && !state_.error();
    empty_->setVisible(empty);
    list_->setVisible(!empty && !state_.loading());
    if (state_.showArchived())
        empty_->setTexts(tr(ProjectLibraryState::emptyArchivedTitle),
                         tr(ProjectLibraryState::emptyArchivedDescription));
    else
        empty_->setTexts(tr(ProjectLibraryState::emptyActiveTitle),
                         tr(ProjectLibraryState::emptyActiveDescription));
    rename_->setEnabled(state_.canRename());
    archive_->setText(tr(state_.archiveTitle()));
    archive_->setEnabled(state_.canArchive());
    delete_->setEnabled(state_.canDelete());
    // The same help text serves as tooltip and as accessible description, so it reaches people who
    // do not hover.
    delete_->setToolTip(tr(state_.deleteHelpText()));
    delete_->setAccessibleDescription(tr(state_.deleteHelpText()));
    open_->setEnabled(state_.canOpen());
    fillUnavailable();
    fitHeight();
}

// Opens the rename sheet and returns without waiting for an answer. The sheet deletes itself on
// closing, so the returned pointer is good just until then.
QWidget* ProjectLibrary::askRename(const SavedProject& project) {
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("projects.rename-sheet"));
    sheet->setWindowTitle(tr("Rename project"));
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setFixedWidth(420);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto* heading = new HeadingLabel(tr("Rename project"), sheet);
    heading->setFont(TextStyle::headline(heading->font()));
    column->addWidget(heading);
    auto* field = new QLineEdit(libraryText(project.name), sheet);
    field->setObjectName(QStringLiteral("projects.rename-field"));
    field->setPlaceholderText(tr("Project name"));
    field->setAccessibleName(tr("Project name"));
    column->addWidget(field);
    auto* note =
        libraryLabel(tr(ProjectLibraryState::renameNote), TextStyle::caption(font()), sheet);
    TextStyle::secondary(*note);
    column->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancel"), sheet);
    cancel->setAutoDefault(false);
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    auto* confirm = new QPushButton(tr("Rename"), sheet);
    confirm->setObjectName(QStringLiteral("projects.rename-confirm"));
    confirm->setDefault(true);
    AccentStyle::apply(*confirm);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    // Rename stays disabled while the name is blank after trimming: three spaces disable it, " A "
    // enables it. It runs once by hand for the initial name and then on each change.
    const auto gate = [field, confirm] {
        confirm->setEnabled(!Text::trim(field->text().toStdString()).empty());
    };
    gate();
    connect(field, &QLineEdit::textChanged, sheet, gate);
    connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    // The project is captured by value because the caller's copy is gone before the user answers.
    // The text is read before the sheet is accepted, and it goes to the state as typed, without
    // trimming.
    connect(confirm, &QPushButton::clicked, sheet, [this, sheet, field, project] {
        const std::string typed = field->text().toStdString();
        sheet->accept();
        state_.rename(project, typed);
    });
    sheet->open();
    field->setFocus(Qt::OtherFocusReason);
    return sheet;
}

// Like askRename, it returns while the box is still open, so the handler keeps its own copy of the
// project.
QWidget* ProjectLibrary::confirmDelete(const SavedProject& project) {
    auto* box = new QMessageBox(QMessageBox::Warning, tr(ProjectLibraryState::deleteTitle),
                                tr(ProjectLibraryState::deleteTitle), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("projects.delete-confirmation"));
    box->setInformativeText(tr(ProjectLibraryState::deleteMessage));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QPushButton* confirm =
        box->addButton(tr("Delete ") + libraryText(project.name), QMessageBox::DestructiveRole);
    paintDestructive(*confirm);
    // With Cancel as the default, pressing Return does not delete the project.
    box->setDefaultButton(box->addButton(QMessageBox::Cancel));
    connect(confirm, &QPushButton::clicked, this,
            [this, project] { state_.deleteProject(project); });
    box->open();
    return box;
}

// Asks before a file that could not be opened is removed. The message is built for this file by
// the state and is shown without a further translation lookup.
QWidget* ProjectLibrary::confirmRemoval(const UnavailableProject& file) {
    auto* box = new QMessageBox(QMessageBox::Warning, tr(ProjectLibraryState::removeTitle),
                                tr(ProjectLibraryState::removeTitle), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("projects.removal-confirmation"));
    box->setInformativeText(libraryText(ProjectLibraryState::removalMessage(file)));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QPushButton* confirm =
        box->addButton(tr("Remove ") + libraryText(file.fileName), QMessageBox::DestructiveRole);
    paintDestructive(*confirm);
    box->setDefaultButton(box->addButton(QMessageBox::Cancel));
    // Keeps just the file name, by value, as the entry that opened the box may be rebuilt while it
    // is open.
    connect(confirm, &QPushButton::clicked, this,
            [this, name = file.fileName] { state_.remove(name); });
    box->open();
    return box;
}

} // namespace pelorin
