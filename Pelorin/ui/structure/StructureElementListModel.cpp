#include "Pelorin/ui/structure/StructureElementListModel.h"

#include "Pelorin/model/structure/StructureWorkspaceModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>
#include <optional>
#include <vector>

namespace pelorin {

namespace {

QString elementText(const std::string& value) {
    return QString::fromStdString(value);
}

// The dragged positions carried by `data`; none when it holds no rows of this list.
std::optional<std::vector<std::int64_t>> draggedRows(const QMimeData* data) {
    if (!data || !data->hasFormat(QString::fromLatin1(StructureElementListModel::rowsFormat)))
        return std::nullopt;
    QByteArray encoded = data->data(QString::fromLatin1(StructureElementListModel::rowsFormat));
    QDataStream stream(&encoded, QIODevice::ReadOnly);
    std::vector<std::int64_t> rows;
    while (!stream.atEnd()) {
        qint64 row = 0;
        stream >> row;
        if (stream.status() != QDataStream::Ok)
            return std::nullopt;
        rows.push_back(row);
    }
    return rows;
}

} // namespace

StructureElementListModel::StructureElementListModel(StructureWorkspaceModel& workspace,
                                                     QObject* parent)
    : QAbstractListModel(parent), workspace_(workspace) {
    connect(&workspace_, &StructureWorkspaceModel::planChanged, this,
            &StructureElementListModel::rebuild);
}

void StructureElementListModel::rebuild() {
    beginResetModel();
    endResetModel();
}

int StructureElementListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(workspace_.rowCount());
}

QVariant StructureElementListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Made for the row asked for only: a long plan's rows are never built all at once.
    const StructureWorkspaceModel::Row row = workspace_.row(static_cast<std::size_t>(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        return elementText(row.name);
    case Qt::AccessibleTextRole: {
        QString spoken = elementText(row.name) + QStringLiteral(", ") +
                         elementText(row.label.empty() ? row.placeholder : row.label);
        if (row.flagged)
            spoken += QStringLiteral(", ") + tr("Flagged");
        return spoken;
    }
    case idRole:
        return elementText(row.id);
    case labelRole:
        return elementText(row.label);
    case placeholderRole:
        return elementText(row.placeholder);
    case indentRole:
        return static_cast<int>(std::clamp<std::int64_t>(row.depth.value_or(0), 0, 10'000)) *
               indentPerLevel;
    case flaggedRole:
        return row.flagged;
    default:
        return {};
    }
}

Qt::ItemFlags StructureElementListModel::flags(const QModelIndex& index) const {
    // Only the space between rows takes a drop: no row is a drop target of its own.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

Qt::DropActions StructureElementListModel::supportedDragActions() const {
    return Qt::MoveAction;
}

Qt::DropActions StructureElementListModel::supportedDropActions() const {
    return Qt::MoveAction;
}

QStringList StructureElementListModel::mimeTypes() const {
    return {QString::fromLatin1(rowsFormat)};
}

QMimeData* StructureElementListModel::mimeData(const QModelIndexList& indexes) const {
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    std::vector<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid())
            rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        stream << static_cast<qint64>(row);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(rowsFormat), encoded);
    return data;
}

bool StructureElementListModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int,
                                                int, const QModelIndex& parent) const {
    return action == Qt::MoveAction && !parent.isValid() && draggedRows(data).has_value();
}

bool StructureElementListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                             int column, const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const std::int64_t destination = row < 0 ? rowCount() : row;
    workspace_.drag(*draggedRows(data), destination);
    return true;
}

int StructureElementListModel::rowOf(const std::string& id) const {
    const std::optional<std::size_t> row = workspace_.rowOf(id);
    return row ? static_cast<int>(*row) : -1;
}

} // namespace pelorin
