#pragma once

#include "core/structure/StructurePreviewRow.h"

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace pelorin {

// The structure preview's rows as an item model: one item per row, in tag order, with the parts
// the row delegate draws and one spoken text per row that leaves out the position number.
class StructurePreviewRowModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        idRole = Qt::UserRole + 1,
        positionRole,
        contentRole,
        detailRole,
        warningsRole,
        pageRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces every row.
    void setRows(std::vector<StructurePreviewRow> rows);
    const std::vector<StructurePreviewRow>& rows() const { return rows_; }
    // The position of the element's row, or -1.
    int rowOf(const std::string& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<StructurePreviewRow> rows_;
};

} // namespace pelorin
