#include "Pelorin/ui/panels/StructureRowModel.h"

#include "Pelorin/model/panels/SidebarPresentation.h"

#include <algorithm>
#include <optional>

namespace pelorin {

void StructureRowModel::setRows(const std::vector<StructureRow>& rows) {
    const bool sameElements =
        rows.size() == rows_.size() &&
        std::equal(rows.begin(), rows.end(), rows_.begin(),
                   [](const StructureRow& a, const StructureRow& b) { return a.id == b.id; });
    if (!sameElements) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
        return;
    }
    // The same elements in the same order: the changed rows are replaced in place, so the list
    // keeps its layout, selection and scroll position.
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (std::size_t at = 0; at < rows.size(); ++at) {
        if (rows[at] == rows_[at])
            continue;
        rows_[at] = rows[at];
        first = first.value_or(at);
        last = at;
    }
    if (first)
        emit dataChanged(index(static_cast<int>(*first)), index(static_cast<int>(last)));
}

int StructureRowModel::rowOf(const std::string& id) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&](const StructureRow& row) { return row.id == id; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

int StructureRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant StructureRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const auto at = static_cast<std::size_t>(index.row());
    const StructureRow& row = rows_[at];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(row.title);
    case Qt::AccessibleTextRole: {
        // The row's parts are one element for a screen reader.
        QString spoken =
            QString::fromStdString(row.title + ", " + SidebarPresentation::rowDetail(row));
        if (row.edited)
            spoken += tr(", Edited");
        return spoken;
    }
    case idRole:
        return QString::fromStdString(row.id);
    case detailRole:
        return QString::fromStdString(SidebarPresentation::rowDetail(row));
    case symbolRole:
        return QString::fromStdString(SidebarPresentation::symbol(row.role));
    case indentRole:
        return SidebarPresentation::indent(row.depth);
    case editedRole:
        return row.edited;
    default:
        return {};
    }
}

} // namespace pelorin
