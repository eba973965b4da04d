/*
 * Turns the workspace's current grid into table items for a view. Only the row and column counts
 * are stored; contents are looked up in the workspace each time data() is asked, so nothing else
 * can go stale. data() first answers the roles shared by every position, then hands over to one
 * helper for starting cells and another for covered positions. The model does not listen to the
 * workspace: its owner must call refresh() after each change.
 */
#include "Pelorin/ui/structure/TableSlotModel.h"

#include "Pelorin/model/structure/TableWorkspaceModel.h"
#include "core/structure/StructureRow.h"

#include <QCoreApplication>

namespace pelorin {
namespace {

QString slotText(const std::string& value) {
    return QString::fromStdString(value);
}

// The free functions here have no tr() of their own, so they name the class as translation
// context.
QString slotTr(const char* source) {
    return QCoreApplication::translate("TableSlotModel", source);
}

// Positions count from 0 in the grid and from 1 in the label: row 0, column 2 reads as "Row 1,
// column 3". The content is filled in last, so a "%1" inside it cannot be taken for a marker by a
// later arg().
QString slotCellLabel(const TableGrid::Cell& cell, const QString& content) {
    return slotTr("Row %1, column %2, %3, spans %4 rows and %5 columns, %6")
        .arg(cell.row + 1)
        .arg(cell.column + 1)
        .arg(slotText(cell.item.role))
        .arg(cell.rows)
        .arg(cell.columns)
        .arg(content);
}

// A cell without a header list counts as having 0 headers. Two rows, one column and three headers
// give "2 × 1 · 3 headers".
QString slotSpansLine(const TableGrid::Cell& cell) {
    const std::size_t headers = cell.item.headers ? cell.item.headers->size() : 0;
    return slotTr("%1 \u00D7 %2 \u00B7 %3 headers").arg(cell.rows).arg(cell.columns).arg(headers);
}

// slot.cell must not be null; data() sends covered positions to slotContinuationData() instead.
QVariant slotCellData(const TableWorkspaceModel::Slot& slot, const QString& content, int row,
                      int column, int role) {
    const TableGrid::Cell& cell = *slot.cell;
    switch (role) {
    case Qt::DisplayRole:
    case TableSlotModel::roleNameRole:
        return slotText(StructureRow::name(cell.item.role));
    // A cell without readable text shows a notice rather than an empty line.
    case TableSlotModel::textRole:
        return content.isEmpty() ? slotTr("Retained content") : content;
    case TableSlotModel::spansRole:
        return slotSpansLine(cell);
    case Qt::AccessibleTextRole:
        return slotCellLabel(cell, content);
    case Qt::AccessibleDescriptionRole:
        return slot.selected ? slotTr("Selected") : slotTr("Not selected");
    // The identifier keeps the indexes from 0, unlike the spoken label: the first cell is
    // "table.cell.0.0".
    case TableSlotModel::identifierRole:
        return QStringLiteral("table.cell.%1.%2").arg(row).arg(column);
    default:
        return {};
    }
}

QVariant slotContinuationData(int row, int column, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case TableSlotModel::textRole:
        return slotTr("Spanned cell");
    case Qt::AccessibleTextRole:
        return slotTr("Row %1, column %2, continuation of spanned cell")
            .arg(row + 1)
            .arg(column + 1);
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
    // A reset makes the view drop its current index, so it is kept for a real change of size. The
    // new counts are set between begin and end, as views must not see them change outside a reset.
    if (rows != rows_ || columns != columns_) {
        beginResetModel();
        rows_ = rows;
        columns_ = columns;
        endResetModel();
        return;
    }
    // An empty grid has no corner indexes to name, so nothing is emitted for it.
    if (rows_ > 0 && columns_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
}

int TableSlotModel::rowCount(const QModelIndex& parent) const {
    // A table has no child items, so any valid parent has no rows.
    return parent.isValid() ? 0 : rows_;
}

int TableSlotModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant TableSlotModel::data(const QModelIndex& index, int role) const {
    // The counts are those of the last refresh(). The workspace may have moved on since, which is
    // why a missing slot is checked for as well.
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_)
        return {};
    const std::optional<TableWorkspaceModel::Slot> slot =
        workspace_.slot(index.row(), index.column());
    if (!slot)
        return {};
    // These three roles apply to both kinds of position. For a covered one, idRole still answers
    // an id, so a press there can reach the covering cell.
    switch (role) {
    case idRole:
        return slotText(slot->id);
    case continuationRole:
        return slot->cell == nullptr;
    case selectedRole:
        return slot->selected;
    default:
        break;
    }
    if (!slot->cell)
        return slotContinuationData(index.row(), index.column(), role);
    return slotCellData(*slot, slotText(workspace_.cellText(slot->id)), index.row(), index.column(),
                        role);
}

// Columns give the same words for display and for assistive technology. Rows show the bare number,
// so the third is "3" on screen but "Row 3" when read out.
QVariant TableSlotModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section < 0)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section >= columns_ || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
            return {};
        return slotTr("Column %1").arg(section + 1);
    }
    if (section >= rows_)
        return {};
    if (role == Qt::DisplayRole)
        return QString::number(section + 1);
    if (role == Qt::AccessibleTextRole)
        return slotTr("Row %1").arg(section + 1);
    return {};
}

} // namespace pelorin
