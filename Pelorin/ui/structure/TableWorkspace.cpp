/*
 * Shows the tables of a structure plan in a modal-style dialog: a picker, the grid of the chosen
 * table, editing commands and, when the document's bytes are given, the page itself. The widgets
 * hold no editing state. Each command goes to TableWorkspaceModel, whose changed signal brings
 * refresh() to write everything back from it. Writing back must not look like input, so the picker
 * and the summary field are updated with their signals blocked. The model also decides about
 * leaving: reject() and back() ask it before the dialog closes.
 */
#include "Pelorin/ui/structure/TableWorkspace.h"

#include "Pelorin/model/panels/ReadingOverlayContext.h"
#include "Pelorin/ui/structure/TableCellDelegate.h"
#include "Pelorin/ui/structure/TableSlotModel.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/Divider.h"
#include "Pelorin/ui/widgets/GrowingTextField.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/canvas/CanvasArguments.h"
#include "Pelorin/ui/widgets/canvas/CanvasContent.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"
#include "Pelorin/ui/widgets/sheets/FittedSheet.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin {
namespace {

constexpr int tableSheetPadding = 24;
constexpr int tableItemSpacing = 16;
constexpr int tableGridPadding = 12;
constexpr int tableRowColumn = 36;
constexpr int tableSidePanelWidth = 260;
// With the page shown, the panes need at least 550 + 260 + 280 = 1090 pixels of width, plus the
// splitter's handles.
constexpr int tableGridMinimumWidth = 550;
constexpr int tableCanvasMinimumWidth = 280;
constexpr int tablePickerMaximumWidth = 350;
constexpr int tableContentsMinimumHeight = 80;
constexpr int tableContentsMaximumHeight = 140;
constexpr int tableSummaryLines = 3;

QString tableText(const std::string& value) {
    return QString::fromStdString(value);
}

// Leading alignment follows the reading direction, so the text starts on the right in
// right-to-left languages.
QLabel* tableWrapped(const QString& value, QWidget* parent) {
    QLabel* label = wrappingLabel(value, parent);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}

QLabel* tableHelp(const QString& value, QWidget* parent) {
    QLabel* label = tableWrapped(value, parent);
    TextStyle::secondaryCaption(*label);
    return label;
}

QLabel* tableHeadline(const QString& value, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setFont(TextStyle::headline(label->font()));
    return label;
}

} // namespace

// The model and the canvas state are built before the body runs, because makeContent() connects
// widgets to the one and hands the other to the canvas. The first refresh() fills the widgets
// before the dialog is visible; model_->shown() waits for showEvent().
TableWorkspace::TableWorkspace(std::optional<SharedBytes> data, Uuid projectID,
                               Shared<PDFInspection> inspection, Executor& preparation, Label label,
                               CanEdit canEdit, Save save, std::shared_ptr<const Plan> plan,
                               std::string tableID, Announcer& announcer, QWidget* parent)
    : QDialog(parent), data_(std::move(data)), projectID_(projectID), announcer_(announcer),
      model_(std::make_unique<TableWorkspaceModel>(
          std::move(inspection), preparation, std::move(label), std::move(canEdit), std::move(save),
          std::move(plan), std::move(tableID))),
      canvasState_(std::make_unique<PDFCanvasState>()) {
    setObjectName(QStringLiteral("table-workspace"));
    setWindowTitle(tr("Table workspace"));
    setAccessibleName(tr("Table workspace"));
    new FittedSheet(*this, makeContent(), wanted);
    connect(model_.get(), &TableWorkspaceModel::changed, this, &TableWorkspace::refresh);
    refreshErrorColour();
    refresh();
}

TableWorkspace::~TableWorkspace() = default;

QWidget* TableWorkspace::makeContent() {
    auto* content = new QWidget(this);
    content->setBackgroundRole(QPalette::Window);
    content->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(tableSheetPadding, tableSheetPadding, tableSheetPadding,
                               tableSheetPadding);
    column->setSpacing(tableItemSpacing);
    column->addWidget(makeTitleRow());

    QLabel* explanation =
        tableWrapped(tr("The grid follows tag order and declared spans. Select cells to merge "
                        "content, set headers or link them. The printed page stays in place. "
                        "Your changes go back to the structure workspace; save the draft "
                        "there."),
                     content);
    explanation->setFont(TextStyle::callout(explanation->font()));
    TextStyle::secondary(*explanation);
    column->addWidget(explanation);

    summary_ = new GrowingTextField(tableSummaryLines, content);
    summary_->setObjectName(QStringLiteral("table.summary"));
    summary_->setAccessibleName(tr("Table summary"));
    summary_->setPlaceholderText(
        tr("Table summary (optional): what this table shows and how it is organized"));
    // Each edit goes to the model at once. refresh() blocks this signal when it writes the summary
    // back, so the two do not call each other in a loop.
    connect(summary_, &QPlainTextEdit::textChanged, this,
            [this] { model_->setSummary(summary_->toPlainText().toStdString()); });
    column->addWidget(summary_);

    column->addWidget(makeTableRow());

    error_ = AnnouncingLabel::sentence(announcer_, content, QStringLiteral("table.error"));
    error_->setVisible(false);
    column->addWidget(error_);

    // The work area alone has a stretch, so it takes the height that the rows above leave over.
    column->addWidget(makeWorkArea(), 1);
    return content;
}

QWidget* TableWorkspace::makeTitleRow() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* title = new HeadingLabel(tr("Table workspace"), row);
    QFont titleFont = TextStyle::title3(title->font());
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    line->addWidget(title);
    line->addStretch(1);
    cancel_ = new QPushButton(tr("Cancel"), row);
    // In a dialog, push buttons turn into the default while they have focus. Switching that off
    // keeps Return on "Back to structure" wherever the focus is among the buttons.
    cancel_->setAutoDefault(false);
    // Connected to reject(), which is also where QDialog sends Escape and the closing of the
    // window, so every one of these asks the model first.
    connect(cancel_, &QPushButton::clicked, this, &TableWorkspace::reject);
    line->addWidget(cancel_);
    back_ = new QPushButton(tr("Back to structure"), row);
    back_->setDefault(true);
    AccentStyle::apply(*back_);
    connect(back_, &QPushButton::clicked, this, &TableWorkspace::back);
    line->addWidget(back_);
    return row;
}

QWidget* TableWorkspace::makeTableRow() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(tr("Table"), row);
    line->addWidget(caption);
    tables_ = new QComboBox(row);
    tables_->setObjectName(QStringLiteral("table.picker"));
    tables_->setAccessibleName(tr("Table"));
    tables_->setMaximumWidth(tablePickerMaximumWidth);
    tables_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    caption->setBuddy(tables_);
    // The item's data holds the table's id, while its text is only a numbered label. An index of
    // -1 means that no entry is current, and then there is nothing to select.
    connect(tables_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            model_->selectTable(tables_->itemData(index).toString().toStdString());
    });
    line->addWidget(tables_);
    line->addStretch(1);
    undo_ = new QPushButton(tr("Undo"), row);
    undo_->setAutoDefault(false);
    // Undo and redo go straight to the model. The widgets follow through its changed signal, not
    // from the press.
    connect(undo_, &QPushButton::clicked, model_.get(), &TableWorkspaceModel::undo);
    line->addWidget(undo_);
    redo_ = new QPushButton(tr("Redo"), row);
    redo_->setAutoDefault(false);
    connect(redo_, &QPushButton::clicked, model_.get(), &TableWorkspaceModel::redo);
    line->addWidget(redo_);
    return row;
}

// The empty state must be added first and the panes second: refresh() and showsEmptyState() refer
// to them as pages 0 and 1.
QWidget* TableWorkspace::makeWorkArea() {
    work_ = new QStackedWidget(this);
    work_->addWidget(makeEmptyState());
    panes_ = new QSplitter(Qt::Horizontal, work_);
    panes_->setChildrenCollapsible(false);
    panes_->addWidget(makeGridPane());
    panes_->addWidget(makeSidePanel());
    // Without the document's bytes there is no page to draw. No canvas is made then, and
    // refreshCanvas() leaves early.
    if (data_) {
        canvas_ = new PDFCanvas(*canvasState_, panes_);
        canvas_->setObjectName(QStringLiteral("table.canvas"));
        canvas_->setAccessibleName(CanvasArguments::accessibleName(false));
        canvas_->setMinimumWidth(tableCanvasMinimumWidth);
        panes_->addWidget(canvas_);
    }
    // The grid takes extra width; the tools beside it keep their size.
    panes_->setStretchFactor(0, 1);
    panes_->setStretchFactor(1, 0);
    work_->addWidget(panes_);
    return work_;
}

QWidget* TableWorkspace::makeEmptyState() {
    auto* empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("table.empty"));
    auto* stack = new QVBoxLayout(empty);
    stack->setContentsMargins(32, 32, 32, 32);
    stack->addStretch(1);
    stack->addWidget(new SymbolLabel(symbol(QStringLiteral("x-office-spreadsheet"),
                                            QStyle::SP_FileDialogDetailedView, Brand::muted),
                                     32, empty),
                     0, Qt::AlignHCenter);
    QLabel* title = tableHeadline(tr("Review table structure"), empty);
    title->setAlignment(Qt::AlignHCenter);
    stack->addWidget(title);
    // Left blank here; refresh() puts in the model's gridError().
    emptyText_ = wrappingLabel(QString(), empty);
    emptyText_->setAlignment(Qt::AlignHCenter);
    TextStyle::secondary(*emptyText_);
    stack->addWidget(emptyText_);
    stack->addStretch(1);
    return empty;
}

QWidget* TableWorkspace::makeGridPane() {
    auto* pane = new QWidget(this);
    pane->setMinimumWidth(tableGridMinimumWidth);
    pane->setBackgroundRole(QPalette::Window);
    pane->setAutoFillBackground(true);
    auto* around = new QVBoxLayout(pane);
    around->setContentsMargins(tableGridPadding, tableGridPadding, tableGridPadding,
                               tableGridPadding);

    // The slot model reads the workspace model but does not listen to it, so refresh() has to pass
    // each change on.
    slotModel_ = new TableSlotModel(*model_, this);
    grid_ = new QTableView(pane);
    grid_->setObjectName(QStringLiteral("table.grid"));
    grid_->setAccessibleName(tr("Table grid"));
    grid_->setModel(slotModel_);
    grid_->setItemDelegate(new TableCellDelegate(grid_));
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->setShowGrid(false);
    // Which cells are selected is known to the workspace model and painted through selectedRole.
    // The view keeps no selection of its own that could disagree; it still has a current cell,
    // which the Space key uses.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control instead of through every cell. The arrow keys move within
    // the grid.
    grid_->setTabKeyNavigation(false);
    grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid_->viewport()->setBackgroundRole(QPalette::Window);
    grid_->setCornerButtonEnabled(false);

    QHeaderView* columns = grid_->horizontalHeader();
    // Sections are fixed at the delegate's cell size of 162 by 82, since the delegate draws its
    // buttons at one size whatever the contents.
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setDefaultSectionSize(TableCellDelegate::cell.width());
    columns->setDefaultAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    columns->setFont(TextStyle::caption(columns->font()));
    // One palette serves both headers: their text takes the palette's placeholder colour, so that
    // it stands back behind the cells.
    QPalette secondary = columns->palette();
    secondary.setColor(QPalette::ButtonText, secondary.color(QPalette::PlaceholderText));
    columns->setPalette(secondary);
    columns->setHighlightSections(false);

    QHeaderView* rows = grid_->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(TableCellDelegate::cell.height());
    // The row numbers get 36 + 6 = 42 pixels, the 6 being the same spacing as between buttons.
    rows->setFixedWidth(tableRowColumn + TableCellDelegate::spacing);
    rows->setDefaultAlignment(Qt::AlignCenter);
    rows->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    rows->setPalette(secondary);
    rows->setHighlightSections(false);

    // The corner above the row numbers names them.
    if (auto* corner = grid_->findChild<QAbstractButton*>())
        corner->installEventFilter(this);
    // The filter sees key presses before the view does, which lets eventFilter() take Space for
    // itself.
    grid_->installEventFilter(this);
    // A covered position answers an id too, so a press anywhere on a spanned cell toggles that
    // cell. A position with no slot gives an empty id and is ignored.
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        const QString id = index.data(TableSlotModel::idRole).toString();
        if (!id.isEmpty())
            model_->toggle(id.toStdString());
    });
    around->addWidget(grid_);
    return pane;
}

QWidget* TableWorkspace::makeSidePanel() {
    // The panel scrolls when the sheet is too short for it, so no text is cut off.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("table.side"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    // The width is fixed and the panel is resized to fit it, so the labels wrap and only vertical
    // scrolling is needed.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(tableSidePanelWidth);
    auto* panel = new QWidget(scroll);
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(tableItemSpacing, tableItemSpacing, tableItemSpacing,
                              tableItemSpacing);
    stack->setSpacing(tableItemSpacing);

    dimensions_ = tableHeadline(QString(), panel);
    stack->addWidget(dimensions_);
    selected_ = new QLabel(panel);
    TextStyle::secondary(*selected_);
    stack->addWidget(selected_);

    roles_ = new QToolButton(panel);
    roles_->setText(tr("Set cell role"));
    roles_->setPopupMode(QToolButton::InstantPopup);
    roles_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* roleMenu = new QMenu(roles_);
    // The texts are only marked for translation in the table; tr() looks them up when the menu is
    // built below.
    const std::pair<const char*, TableWorkspaceModel::CellRole> entries[] = {
        {QT_TR_NOOP("Data cell"), TableWorkspaceModel::CellRole::data},
        {QT_TR_NOOP("Column header"), TableWorkspaceModel::CellRole::columnHeader},
        {QT_TR_NOOP("Row header"), TableWorkspaceModel::CellRole::rowHeader},
        {QT_TR_NOOP("Row and column header"), TableWorkspaceModel::CellRole::rowAndColumnHeader},
    };
    // The role is captured by an initializer because a structured binding cannot be captured by
    // its plain name before C++20. It is also a copy, as the array is gone once this method
    // returns.
    for (const auto& [text, role] : entries)
        roleMenu->addAction(tr(text), this, [this, role = role] { model_->setRole(role); });
    roles_->setMenu(roleMenu);
    stack->addWidget(roles_);

    merge_ = new QPushButton(tr("Merge selected cells"), panel);
    connect(merge_, &QPushButton::clicked, model_.get(), &TableWorkspaceModel::merge);
    stack->addWidget(merge_);
    split_ = new QPushButton(tr("Split combined draft cell"), panel);
    connect(split_, &QPushButton::clicked, model_.get(), &TableWorkspaceModel::split);
    stack->addWidget(split_);
    stack->addWidget(divider(panel));

    associate_ = new QPushButton(tr("Associate scoped headers"), panel);
    connect(associate_, &QPushButton::clicked, model_.get(),
            &TableWorkspaceModel::associateHeaders);
    stack->addWidget(associate_);
    stack->addWidget(tableHelp(tr("Associates scoped headers within each row group and global "
                                  "table headers. Repeated body headers stay with their own "
                                  "section."),
                               panel));
    join_ = new QToolButton(panel);
    join_->setText(tr("Join next table section"));
    join_->setPopupMode(QToolButton::InstantPopup);
    join_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The menu starts empty. refreshSidePanel() fills it with the tables that can be joined at
    // that moment.
    join_->setMenu(new QMenu(join_));
    stack->addWidget(join_);
    separate_ = new QPushButton(tr("Separate last section"), panel);
    connect(separate_, &QPushButton::clicked, model_.get(),
            &TableWorkspaceModel::separateLastSection);
    stack->addWidget(separate_);
    stack->addWidget(tableHelp(
        tr("Joins consecutive sibling tables with matching columns, retaining every cell and its "
           "content. Continued tables need reader testing: some PDF readers repeat or garble cell "
           "text when one Table spans pages, even after a machine pass. Leaving sections as "
           "separate tables avoids this but announces them as separate tables, so choose for "
           "your readers."),
        panel));
    // Runs after the last button has been added, since it finds them by searching the panel. Only
    // push buttons have an automatic default to switch off; tool buttons just get the fixed
    // height.
    for (QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    stack->addStretch(1);

    auto* heading = tableHeadline(tr("Cell contents"), panel);
    stack->addWidget(heading);
    contents_ = new QPlainTextEdit(panel);
    contents_->setObjectName(QStringLiteral("table.contents"));
    contents_->setAccessibleName(tr("Cell contents"));
    contents_->setReadOnly(true);
    // Must follow setReadOnly(), which sets these flags itself and would leave selection to the
    // mouse alone. With the keyboard flag, the text can also be selected and copied without a
    // mouse.
    contents_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    contents_->setFont(TextStyle::callout(contents_->font()));
    contents_->setMinimumHeight(tableContentsMinimumHeight);
    contents_->setMaximumHeight(tableContentsMaximumHeight);
    // Tab would otherwise stay with the text field; here it moves the focus on.
    contents_->setTabChangesFocus(true);
    stack->addWidget(contents_);
    scroll->setWidget(panel);
    return scroll;
}

// Page 0 is the empty state, as set up in makeWorkArea().
bool TableWorkspace::showsEmptyState() const {
    return work_->currentIndex() == 0;
}

// Reads everything again rather than just the canEdit() flag, as the commands in the side panel
// have enabled states of their own.
void TableWorkspace::refreshEditing() {
    refresh();
}

// Writes the model's whole state to the widgets, whatever changed. It may run while the person is
// typing or reading, so text is replaced only where it differs.
void TableWorkspace::refresh() {
    const TableWorkspaceModel& model = *model_;
    const bool editable = model.canEdit();
    back_->setEnabled(editable);
    summary_->setEnabled(editable);
    const QString summary = tableText(model.summary());
    // setPlainText() would move the cursor to the start and clear the field's undo history. After
    // a keystroke the model normally holds the same text already, so the field is left as it is.
    // When the text does differ, as after an undo, the cursor goes to the end.
    if (summary_->toPlainText() != summary) {
        const QSignalBlocker quiet(summary_);
        summary_->setPlainText(summary);
        summary_->moveCursor(QTextCursor::End);
    }
    refreshTables();
    undo_->setEnabled(model.canUndo());
    redo_->setEnabled(model.canRedo());

    // A message is announced when the line shows it or it changes; a cleared line says nothing.
    if (const std::optional<std::string>& error = model.error()) {
        error_->setMessage(tableText(*error));
        error_->setVisible(true);
    } else {
        error_->setVisible(false);
        error_->setText(QString());
    }

    // Without a grid the panes give way to the empty state, which shows the model's reason. The
    // slot model is refreshed either way, so that it drops the positions of a grid that is gone.
    const bool gridShown = model.grid().has_value();
    emptyText_->setText(tableText(model.gridError()));
    work_->setCurrentIndex(gridShown ? 1 : 0);
    slotModel_->refresh();
    refreshSidePanel();
    refreshCanvas();
}

// Clearing, adding and selecting would each emit currentIndexChanged and call selectTable(), so
// signals stay blocked for the whole method.
void TableWorkspace::refreshTables() {
    const QSignalBlocker quiet(tables_);
    const std::vector<TableWorkspaceModel::TableEntry> tables = model_->tables();
    bool same = tables_->count() == static_cast<int>(tables.size());
    // Compares the ids in order and stops at the first difference. Entries a, b, c against a, c, b
    // differ at index 1 and are rebuilt. Equal counts were checked first, so the index stays
    // inside both lists.
    for (int i = 0; same && i < tables_->count(); ++i)
        same = tables_->itemData(i).toString() == tableText(tables[static_cast<std::size_t>(i)].id);
    if (!same) {
        tables_->clear();
        for (const TableWorkspaceModel::TableEntry& entry : tables)
            tables_->addItem(tr("Table %1").arg(entry.number), tableText(entry.id));
    }
    // If the current table is not in the list, findData() gives -1 and the picker shows no choice.
    tables_->setCurrentIndex(tables_->findData(tableText(model_->tableID())));
}

void TableWorkspace::refreshSidePanel() {
    const TableWorkspaceModel& model = *model_;
    // With no grid the old dimensions stay in the label, which does not matter as the panes are
    // hidden then.
    if (const std::optional<TableGrid>& grid = model.grid()) {
        const auto rows = static_cast<qsizetype>(grid->rowIDs().size());
        // One row and three columns read "1 row · 3 columns"; the singular has its own text for
        // each part.
        dimensions_->setText(
            (rows == 1 ? tr("1 row") : tr("%1 rows").arg(rows)) + QStringLiteral(" \u00B7 ") +
            (grid->columns() == 1 ? tr("1 column") : tr("%1 columns").arg(grid->columns())));
    }
    selected_->setText(tr("%1 selected").arg(static_cast<qsizetype>(model.selection().size())));
    roles_->setEnabled(model.canSetRole());
    merge_->setEnabled(model.canMerge());
    split_->setEnabled(model.canSplit());
    associate_->setEnabled(model.canAssociate());
    separate_->setEnabled(model.canSeparate());
    join_->setEnabled(model.canJoin());
    // The targets depend on the current table, so the menu is emptied and filled again each time.
    QMenu* menu = join_->menu();
    menu->clear();
    // Each action keeps its own copy of the id, because it lives on after the loop variable is
    // gone.
    for (const TableWorkspaceModel::TableEntry& entry : model.joinTargets())
        menu->addAction(tr("Table %1").arg(entry.number), this,
                        [this, id = entry.id] { model_->join(id); });
    // Rewriting equal text would lose the person's selection and scroll position.
    const QString contents = tableText(model.cellContents());
    if (contents_->toPlainText() != contents)
        contents_->setPlainText(contents);
}

void TableWorkspace::refreshCanvas() {
    if (!canvas_)
        return;
    const TableWorkspaceModel& model = *model_;
    // The page is shown only while the model has an overlay for it. With none, the canvas is
    // hidden and keeps its former content until the next one arrives.
    canvas_->setVisible(model.overlayModel() != nullptr);
    if (!model.overlayModel())
        return;
    // A new context is made for each refresh and handed over as a shared pointer, so one that was
    // already given to the canvas is not altered here.
    auto overlay = std::make_shared<ReadingOverlayContext>();
    overlay->model = model.overlayModel();
    overlay->modelKey = model.overlayKey();
    // The followed tag is set both here and as the selection of the content below, so the overlay
    // and the canvas point at the same element.
    overlay->selectedTag = model.followed();
    overlay->showAll = false;
    overlay->linked = true;
    // The pick arrives inside the canvas's own press; it is handled on the next turn.
    overlay->select = [this](const std::string& tagID, std::int64_t) {
        // The id is copied, since the reference ends with the press. The dialog is the timer's
        // context, so the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this, tagID] { model_->selectFromPage(tagID); });
    };
    CanvasContent content;
    content.data = data_;
    content.identity = model.inspection().sha256;
    content.projectId = projectID_;
    content.page = model.page();
    content.selectionId = model.followed();
    content.overlay = std::move(overlay);
    canvas_->setContent(content);
}

// Works from the palette at the time of the call, so the constructor calls it once and
// changeEvent() again after each palette change.
void TableWorkspace::refreshErrorColour() {
    tintDanger(*error_, palette());
}

void TableWorkspace::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once, but the model is told only the first time. The flag is
    // set before the call, so a nested show event does not repeat it.
    if (shown_)
        return;
    shown_ = true;
    model_->shown();
}

void TableWorkspace::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Change events can arrive while the dialog is still being built, before the error line
    // exists.
    if (event->type() == QEvent::PaletteChange && error_)
        refreshErrorColour();
}

// Serves two objects. For the grid it turns Space into a toggle of the current cell; for the
// table's corner button it replaces the painting.
bool TableWorkspace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        const QString id = grid_->currentIndex().data(TableSlotModel::idRole).toString();
        if (!id.isEmpty())
            model_->toggle(id.toStdString());
        // Space is used up even when there is no current cell, so the view never acts on it in its
        // own way.
        return true;
    }
    // The filter is installed here on the grid and the corner only, so a watched object other than
    // the grid is taken to be the corner. Returning true skips the button's own painting.
    if (watched != grid_ && event->type() == QEvent::Paint) {
        auto* corner = static_cast<QWidget*>(watched);
        QPainter painter(corner);
        QStyleOptionHeader option;
        // initFrom() copies the widget's state, palette and direction, so the style draws the
        // corner like the headers next to it.
        option.initFrom(corner);
        option.rect = corner->rect();
        option.text = tr("Row");
        option.textAlignment = Qt::AlignCenter;
        // Tells the style that this section has no neighbours in its header.
        option.position = QStyleOptionHeader::OnlyOneSection;
        painter.setFont(TextStyle::caption(corner->font()));
        corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Closes through the base class only when the model agrees. Any other answer means that the person
// must be asked about the changes first.
void TableWorkspace::reject() {
    if (model_->cancel() == TableWorkspaceModel::Leaving::close) {
        QDialog::reject();
        return;
    }
    confirmDiscard();
}

void TableWorkspace::confirmDiscard() {
    // A second Cancel or Escape while the question is open does not open another.
    if (confirmation_)
        return;
    confirmation_ = new QMessageBox(QMessageBox::Warning, tr("Discard your table changes?"),
                                    tr("Discard your table changes?"), QMessageBox::NoButton, this);
    confirmation_->setObjectName(QStringLiteral("table.discard"));
    QPushButton* discard =
        confirmation_->addButton(tr("Discard changes"), QMessageBox::DestructiveRole);
    QPushButton* keep = confirmation_->addButton(tr("Keep editing"), QMessageBox::RejectRole);
    // Return and Escape both keep the changes; discarding them takes a deliberate choice.
    confirmation_->setDefaultButton(keep);
    confirmation_->setEscapeButton(keep);
    connect(confirmation_, &QMessageBox::finished, this, [this, discard] {
        // The answer is read before the pointer is cleared. The box is deleted later, not at once,
        // because it is still emitting this signal.
        const bool discarding = confirmation_->clickedButton() == discard;
        confirmation_->deleteLater();
        confirmation_ = nullptr;
        if (discarding) {
            // Calls the base class directly: this class's reject() would ask the model again and
            // could bring the question back.
            QDialog::reject();
            return;
        }
        // Any way out other than the discard button ends here, so the model learns that editing
        // goes on.
        model_->keepEditing();
    });
    confirmation_->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the answer arrives in the handler above and no nested event loop
    // runs here.
    confirmation_->open();
}

// If the model refuses, the dialog stays open; accept() follows only when back() answers true.
void TableWorkspace::back() {
    if (model_->back())
        accept();
}

} // namespace pelorin
