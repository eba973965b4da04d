/*
 * Presents the workspace's table grid to Qt views, one index per slot. Only the row and column
 * counts are cached here; texts, spans and selection are read from the workspace on each call to
 * data(). The owner therefore has to call refresh() after the workspace changes, so that views
 * learn of new counts or repaint. A slot holds either a cell or the continuation of a spanned one,
 * and each kind has its own function for the remaining roles.
 */
#include "Pelorin/ui/TableSlotModel.h"

#include "Pelorin/model/TableWorkspaceModel.h"
#include "core/structure/StructureRow.h"

#include <QCoreApplication>

namespace pelorin {
namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QString tr(const char* source) {
    return QCoreApplication::translate("TableSlotModel", source);
}

// Positions are spoken from 1, so row 0, column 1 reads "Row 1, column 2". The content is inserted
// last, so that a percent sign and digit in the document's text are not taken for a placeholder.
QString cellLabel(const TableGrid::Cell& cell, const QString& content) {
    return tr("Row %1, column %2, %3, spans %4 rows and %5 columns, %6")
        .arg(cell.row + 1)
        .arg(cell.column + 1)
        .arg(text(cell.item.role))
        .arg(cell.rows)
        .arg(cell.columns)
        .arg(content);
}

// A cell spanning 2 rows and 3 columns with no header list reads "2 × 3 · 0 headers".
QString spansLine(const TableGrid::Cell& cell) {
    const std::size_t headers = cell.item.headers ? cell.item.headers->size() : 0;
    return tr("%1 \u00D7 %2 \u00B7 %3 headers").arg(cell.rows).arg(cell.columns).arg(headers);
}

// The slot must hold a cell, as it is dereferenced unchecked; data() sends continuations
// elsewhere. The identifier keeps the 0-based position, unlike the spoken label.
QVariant cellData(const TableWorkspaceModel::Slot& slot, const QString& content, int row,
                  int column, int role) {
    const TableGrid::Cell& cell = *slot.cell;
    switch (role) {
    case Qt::DisplayRole:
    case TableSlotModel::roleNameRole:
        return text(StructureRow::name(cell.item.role));
    case TableSlotModel::textRole:
        return content.isEmpty() ? tr("Retained content") : content;
    case TableSlotModel::spansRole:
        return spansLine(cell);
    case Qt::AccessibleTextRole:
        return cellLabel(cell, content);
    case Qt::AccessibleDescriptionRole:
        return slot.selected ? tr("Selected") : tr("Not selected");
    case TableSlotModel::identifierRole:
        return QStringLiteral("table.cell.%1.%2").arg(row).arg(column);
    default:
        return {};
    }
}

QVariant continuationData(int row, int column, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case TableSlotModel::textRole:
        return tr("Spanned cell");
    case Qt::AccessibleTextRole:
        return tr("Row %1, column %2, continuation of spanned cell").arg(row + 1).arg(column + 1);
    default:
        return {};
    }
}

} // namespace

TableSlotModel::TableSlotModel(const TableWorkspaceModel& workspace, QObject* parent)
    : QAbstractTableModel(parent), workspace_(workspace) {
    refresh();
}

void TableSlotModel::refresh() {
    const std::optional<TableGrid>& grid = workspace_.grid();
    const int rows = grid ? static_cast<int>(grid->rowIDs().size()) : 0;
    const int columns = grid ? static_cast<int>(grid->columns()) : 0;
    // New counts need a full reset, which makes views drop their selection and indexes. With equal
    // counts, dataChanged() below covers the whole table and leaves those in place.
    if (rows != rows_ || columns != columns_) {
        beginResetModel();
        rows_ = rows;
        columns_ = columns;
        endResetModel();
        return;
    }
    // An empty table has no valid corner indexes to report.
    if (rows_ > 0 && columns_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
}

// A valid parent is a cell, and cells of a table have no children.
int TableSlotModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TableSlotModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant TableSlotModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_)
        return {};
    const std::optional<TableWorkspaceModel::Slot> slot =
        workspace_.slot(index.row(), index.column());
    // The workspace may have changed since the counts were cached, so a position within them can
    // still lack a slot.
    if (!slot)
        return {};
    // These roles apply to cells and continuations alike and are answered before the two part
    // ways.
    switch (role) {
    case idRole:
        return text(slot->id);
    case continuationRole:
        return slot->cell == nullptr;
    case selectedRole:
        return slot->selected;
    default:
        break;
    }
    if (!slot->cell)
        return continuationData(index.row(), index.column(), role);
    return cellData(*slot, text(workspace_.cellText(slot->id)), index.row(), index.column(), role);
}

QVariant TableSlotModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section < 0)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section >= columns_ || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
            return {};
        return tr("Column %1").arg(section + 1);
    }
    if (section >= rows_)
        return {};
    if (role == Qt::DisplayRole)
        return QString::number(section + 1);
    // Assistive technology hears "Row 1" where the screen shows just "1".
    if (role == Qt::AccessibleTextRole)
        return tr("Row %1").arg(section + 1);
    return {};
}

} // namespace pelorin
