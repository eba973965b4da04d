#pragma once

#include <QAbstractTableModel>

namespace pelorin {

class TableWorkspaceModel;

// The table workspace's grid as an item model: one item per position of the shown table's grid,
// either a cell starting there or a continuation of a cell spanning over it. Each item carries
// the parts the cell delegate paints and what assistive technology reads: the cell's label as its
// accessible text, "Selected" or "Not selected" as its description and its identifier
// "table.cell.R.C". Positions outside the grid answer nothing.
class TableSlotModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        // The id a press toggles: the cell covering the position.
        idRole = Qt::UserRole + 1,
        // True for a position covered by a cell that starts elsewhere.
        continuationRole,
        selectedRole,
        // The role's display name, the cell's text and the spans line, as drawn.
        roleNameRole,
        textRole,
        spansRole,
        identifierRole,
    };

    explicit TableSlotModel(const TableWorkspaceModel& workspace, QObject* parent = nullptr);

    // Follows the workspace: a grid of another size is laid out anew, one of the same size is
    // repainted in place so that the keyboard position stays.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TableWorkspaceModel& workspace_;
    int rows_ = 0;
    int columns_ = 0;
};

} // namespace pelorin
