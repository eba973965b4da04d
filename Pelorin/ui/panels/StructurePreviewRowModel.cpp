#include "Pelorin/ui/panels/StructurePreviewRowModel.h"

#include "Pelorin/model/panels/StructurePreviewPresentation.h"

#include <QStringList>

#include <algorithm>

namespace pelorin {

void StructurePreviewRowModel::setRows(std::vector<StructurePreviewRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int StructurePreviewRowModel::rowOf(const std::string& id) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&](const StructurePreviewRow& row) { return row.id == id; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

int StructurePreviewRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant StructurePreviewRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const StructurePreviewRow& row = rows_[static_cast<std::size_t>(index.row())];
    namespace Texts = StructurePreviewPresentation;
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(row.role);
    case Qt::AccessibleTextRole:
        return QString::fromStdString(Texts::spoken(row));
    case idRole:
        return QString::fromStdString(row.id);
    case positionRole:
        return QString::number(row.position);
    case contentRole:
        return QString::fromStdString(row.content);
    case detailRole:
        return QString::fromStdString(Texts::detailLine(row));
    case warningsRole: {
        QStringList lines;
        for (const std::string& warning : row.warnings)
            lines << QString::fromStdString(Texts::warningLine(warning));
        return lines;
    }
    case pageRole:
        return QString::fromStdString(Texts::pageText(row));
    default:
        return {};
    }
}

} // namespace pelorin
