#pragma once

#include <QAbstractListModel>

#include <string>

namespace pelorin {

class StructureWorkspaceModel;

// The element list of the structure workspace: one row per element of the plan in list order,
// read from the workspace's rows. Rows are dragged to another place in the list; a drop lands
// between two rows (never onto one) and hands the dragged rows' positions and the destination
// position to the workspace's `drag`, which decides what the drop does. The rows are rebuilt
// from the workspace whenever its plan changes.
class StructureElementListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        idRole = Qt::UserRole + 1,
        labelRole,       // the preview label; empty when there is none
        placeholderRole, // shown in place of an empty label
        indentRole,      // leading indent in points: 10 per level of depth
        flaggedRole,     // a proposal note flags the element
    };
    static constexpr int indentPerLevel = 10;
    // The format of dragged rows: their positions in list order.
    static constexpr const char* rowsFormat = "application/x-pelorin-structure-rows";

    explicit StructureElementListModel(StructureWorkspaceModel& workspace,
                                       QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // `row` is the position of the row the drop landed before; -1 (a drop below the last row)
    // stands for the row count.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // The row of the element `id`; -1 when it has none.
    int rowOf(const std::string& id) const;

private:
    void rebuild();

    StructureWorkspaceModel& workspace_;
};

} // namespace pelorin
