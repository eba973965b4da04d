/*
 * Lets the user scan a folder and pick from its ranked PDFs, keeping no scan data of its own.
 * Buttons and the depth box call straight into state_, and the state's changed signal leads back
 * to refresh(), which brings the widgets up to date. The constructor builds everything before the
 * first refresh(), because that method uses the widgets without null checks. What refresh() writes
 * to the list and the depth box is signal-blocked, so it does not travel back to the state.
 */
#include "Pelorin/ui/batch/InventoryWorkspace.h"

#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/OneLineLabel.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/rows/CaptionedRowDelegate.h"
#include "Pelorin/ui/widgets/sheets/SheetTitleRow.h"
#include "Pelorin/ui/widgets/sheets/SheetWindowGuard.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"
#include "core/batch/PDFInventory.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace pelorin {

namespace {

QString inventoryText(const std::string& text) {
    return QString::fromStdString(text);
}

// Under the row's path: its score or refusal, then the refusal's sentence or the reasons.
QString inventoryCaption(const InventoryEntry& entry) {
    // A refused entry shows neither score nor reasons, even if they are filled in. An entry with
    // score 7 and two reasons gives three lines: "Score 7", then one line for each reason.
    QStringList lines;
    if (entry.refusal) {
        lines << QStringLiteral("Refused") << inventoryText(*entry.refusal);
    } else {
        lines << QStringLiteral("Score ") + QString::number(entry.score);
        for (const std::string& reason : entry.reasons)
            lines << inventoryText(reason);
    }
    return lines.join(QLatin1Char('\n'));
}

QLabel* secondaryCaptionLine(const QString& name, QWidget* parent) {
    auto* line = new QLabel(parent);
    line->setObjectName(name);
    line->setWordWrap(true);
    // Otherwise QLabel would guess the format, and text holding angle brackets could be rendered
    // as rich text instead of shown as written.
    line->setTextFormat(Qt::PlainText);
    TextStyle::secondaryCaption(*line);
    return line;
}

} // namespace

InventoryWorkspace::InventoryWorkspace(DocumentModel& editor, FilePanels& panels,
                                       std::shared_ptr<const InventoryScanner> scanner,
                                       FileSystem& files, Executor& executor, Announcer& announcer,
                                       std::function<void()> close, QWidget* parent)
    : QWidget(parent), state_(editor, panels, std::move(scanner), files, executor, close) {
    setObjectName(QStringLiteral("inventory"));
    // The window's own close (title bar, window manager) waits for a scan to end too.
    guard_ = new SheetWindowGuard(*this, [this, close] {
        if (state_.canClose())
            close();
    });
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(14);
    // This is the last use of close. The guard's lambda holds its own copy, so the move does not
    // affect it, but code added below must not call close.
    auto* header = new SheetTitleRow(tr(InventoryWorkspaceState::title), std::move(close), this);
    done_ = header->done();
    stack->addWidget(header);

    auto* scope = new QLabel(inventoryText(std::string(PDFInventory::scope)), this);
    scope->setWordWrap(true);
    scope->setFont(TextStyle::callout(font()));
    TextStyle::secondary(*scope);
    stack->addWidget(scope);
    stack->addWidget(makeControlsRow());

    progress_ = secondaryCaptionLine(QStringLiteral("inventory.progress"), this);
    stack->addWidget(progress_);

    truncation_ = new QWidget(this);
    truncation_->setObjectName(QStringLiteral("inventory.truncated"));
    auto* truncationRow = new QHBoxLayout(truncation_);
    truncationRow->setContentsMargins(0, 0, 0, 0);
    truncationRow->addWidget(new SymbolLabel(symbol(QStringLiteral("dialog-warning"),
                                                    QStyle::SP_MessageBoxWarning, Brand::warning),
                                             14, truncation_),
                             0, Qt::AlignTop);
    auto* warning =
        new QLabel(inventoryText(InventoryWorkspaceState::truncationWarning()), truncation_);
    warning->setWordWrap(true);
    warning->setFont(TextStyle::caption(font()));
    truncationRow->addWidget(warning, 1);
    stack->addWidget(truncation_);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("inventory.list"));
    list_->setAccessibleName(tr("Ranked PDFs"));
    list_->setItemDelegate(
        new CaptionedRowDelegate({.vertical = 4, .side = 6, .captionLines = 0}, list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSpacing(2);
    // Rows wrap to the list's width and grow in height as the sheet does.
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setResizeMode(QListView::Adjust);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stack->addWidget(list_, 1);
    stack->addWidget(makeBottomBar());

    error_ = AnnouncingLabel::sentence(announcer, this, QStringLiteral("inventory.error"));
    tintDanger(*error_, palette());
    stack->addWidget(error_);
    notice_ = secondaryCaptionLine(QStringLiteral("inventory.notice"), this);
    stack->addWidget(notice_);

    // The item is null when no row is current, which clears the selection in the state. The path
    // identifies the file because row numbers shift as the list re-ranks.
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        state_.setSelected(item ? std::optional(item->data(Qt::UserRole).toString().toStdString())
                                : std::nullopt);
    });
    connect(&state_, &InventoryWorkspaceState::changed, this, &InventoryWorkspace::refresh);
    // The signal reports later changes only, so this call gives the widgets their starting text
    // and visibility.
    refresh();
}

QWidget* InventoryWorkspace::makeControlsRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    choose_ = new QPushButton(tr("Choose folder…"), row);
    choose_->setObjectName(QStringLiteral("inventory.choose"));
    choose_->setAutoDefault(false);
    layout->addWidget(choose_);
    folder_ = new OneLineLabel(row);
    folder_->setObjectName(QStringLiteral("inventory.folder"));
    folder_->setFont(TextStyle::callout(font()));
    folder_->setTextFormat(Qt::PlainText);
    layout->addWidget(folder_);
    depth_ = new QSpinBox(row);
    depth_->setObjectName(QStringLiteral("inventory.depth"));
    depth_->setRange(0, PDFInventory::maximumDepth);
    depth_->setSingleStep(1);
    depth_->setPrefix(tr("Subfolder depth: "));
    depth_->setAccessibleName(tr("Subfolder depth"));
    depth_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(depth_);
    layout->addStretch(1);
    spinner_ = new QProgressBar(row);
    // A range of 0 to 0 turns the bar into a busy indicator without a percentage.
    spinner_->setRange(0, 0);
    spinner_->setFixedWidth(60);
    spinner_->setTextVisible(false);
    spinner_->setAccessibleName(tr(InventoryWorkspaceState::stageLine));
    layout->addWidget(spinner_);
    cancel_ = new QPushButton(tr("Cancel scan"), row);
    cancel_->setObjectName(QStringLiteral("inventory.cancel"));
    cancel_->setAutoDefault(false);
    layout->addWidget(cancel_);
    scanAgain_ = new QPushButton(tr("Scan again"), row);
    scanAgain_->setObjectName(QStringLiteral("inventory.scan-again"));
    scanAgain_->setAutoDefault(false);
    layout->addWidget(scanAgain_);
    connect(choose_, &QPushButton::clicked, &state_, &InventoryWorkspaceState::choose);
    // This fires for typed changes as well as steps, so refresh() has to block it while writing
    // the depth back.
    connect(depth_, &QSpinBox::valueChanged, &state_, &InventoryWorkspaceState::setDepth);
    connect(cancel_, &QPushButton::clicked, &state_, &InventoryWorkspaceState::cancel);
    connect(scanAgain_, &QPushButton::clicked, &state_, &InventoryWorkspaceState::scan);
    return row;
}

QWidget* InventoryWorkspace::makeBottomBar() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    summary_ = secondaryCaptionLine(QStringLiteral("inventory.summary"), row);
    layout->addWidget(summary_, 1);
    export_ = new QPushButton(tr("Export CSV…"), row);
    export_->setObjectName(QStringLiteral("inventory.export"));
    export_->setAutoDefault(false);
    layout->addWidget(export_);
    open_ = new QPushButton(tr("Open in workspace"), row);
    open_->setObjectName(QStringLiteral("inventory.open"));
    // In a dialog, Enter goes to the default button unless a focused auto-default button takes it.
    // The other buttons made in this class turn auto-default off, which leaves Enter to this one.
    open_->setDefault(true);
    AccentStyle::apply(*open_);
    layout->addWidget(open_);
    connect(export_, &QPushButton::clicked, &state_, &InventoryWorkspaceState::exportCsv);
    connect(open_, &QPushButton::clicked, &state_, &InventoryWorkspaceState::open);
    return row;
}

void InventoryWorkspace::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    guard_->watch();
    // exchange() returns the old value, so only the first show moves the focus; showing the sheet
    // again leaves it where the user had it.
    if (!std::exchange(focused_, true))
        choose_->setFocus(Qt::OtherFocusReason);
}

void InventoryWorkspace::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !state_.canClose()) {
        // Accepting stops the event here. The base class would ignore it, and Qt would then offer
        // Escape to the parent, which could close the sheet.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InventoryWorkspace::fillList() {
    // Rows are reused rather than rebuilt. With 5 rows and 3 entries, the last two rows are
    // deleted and the first three rewritten; with 3 rows and 5 entries, two are appended.
    const std::vector<InventoryEntry>& entries = state_.entries();
    // Deleting rows or setting the current one can emit currentItemChanged, whose handler would
    // write a passing selection to the state in the middle of this update.
    const QSignalBlocker quiet(list_);
    while (list_->count() > static_cast<int>(entries.size()))
        delete list_->takeItem(list_->count() - 1);
    // Stays -1 when no entry has the selected path, and then no row is made current.
    int current = -1;
    for (std::size_t row = 0; row < entries.size(); ++row) {
        // Past the last row item() returns null. An item constructed with the list as its parent
        // is appended, so it lands exactly at this row.
        QListWidgetItem* item = list_->item(static_cast<int>(row));
        if (!item)
            item = new QListWidgetItem(list_);
        const InventoryEntry& entry = entries[row];
        CaptionedRowDelegate::setTexts(*item, inventoryText(entry.relativePath),
                                       inventoryCaption(entry));
        // The selection handler reads this path back, so it must be the same text that is compared
        // with state_.selected() below.
        item->setData(Qt::UserRole, inventoryText(entry.relativePath));
        if (state_.selected() == entry.relativePath)
            current = static_cast<int>(row);
    }
    // The selection follows the file as the list re-ranks.
    list_->setCurrentRow(current);
}

void InventoryWorkspace::refresh() {
    const bool running = state_.running();
    done_->setEnabled(state_.canClose());
    choose_->setEnabled(state_.canChoose());
    // Without a grant the label is emptied and hidden. Otherwise only the last path component
    // appears: /data/reports shows as "reports".
    const auto& grant = state_.grant();
    folder_->setVisible(grant != nullptr);
    folder_->setText(grant ? inventoryText(grant->url().filename().string()) : QString());
    {
        // Without the block, a differing depth would emit valueChanged and call setDepth() from
        // inside this refresh. The braces end the block right after the write.
        const QSignalBlocker quiet(depth_);
        depth_->setValue(state_.depth());
    }
    depth_->setEnabled(!running);
    spinner_->setVisible(running);
    cancel_->setVisible(running);
    scanAgain_->setVisible(!running);
    scanAgain_->setEnabled(state_.canScanAgain());
    progress_->setText(inventoryText(state_.progress()));
    // Visible for the whole scan, even before there is any text, and afterwards for as long as the
    // state keeps a progress text.
    progress_->setVisible(running || !state_.progress().empty());
    truncation_->setVisible(state_.truncated());
    fillList();
    summary_->setText(inventoryText(state_.summary()));
    export_->setEnabled(state_.canExport());
    open_->setEnabled(state_.canOpen());
    // With no error the text becomes empty, so an old message does not linger in the hidden label.
    error_->setMessage(inventoryText(state_.error().value_or(std::string())));
    error_->setVisible(state_.error().has_value());
    notice_->setText(inventoryText(state_.notice().value_or(std::string())));
    notice_->setVisible(state_.notice().has_value());
}

} // namespace pelorin
