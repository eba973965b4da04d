#pragma once

#include "core/structure/StructureRow.h"

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace pelorin {

// The sidebar's tag list as an item model: one item per structure row, in reading order, with
// what the row delegate draws (title, detail line, symbol, indentation, edited marker) and one
// spoken text per row.
class StructureRowModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { idRole = Qt::UserRole + 1, detailRole, symbolRole, indentRole, editedRole };

    using QAbstractListModel::QAbstractListModel;

    // Replaces the rows. Rows of the elements shown, in the same order, change in place and
    // equal ones not at all, so the list keeps its selection and scroll position.
    void setRows(const std::vector<StructureRow>& rows);
    const std::vector<StructureRow>& rows() const { return rows_; }
    // The position of the element's row, or -1.
    int rowOf(const std::string& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<StructureRow> rows_;
};

} // namespace pelorin
