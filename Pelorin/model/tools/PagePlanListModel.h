#pragma once

#include "core/model/PagePlan.h"

#include <QAbstractListModel>

#include <cstdint>
#include <optional>
#include <vector>

namespace pelorin {

// The rows of the page tools list: one per plan entry, in plan order, each identified by its
// source page number. A new plan is applied as the smallest change a view can follow: a
// reordering moves the rows (so selection and the current row travel with their pages), a
// removal removes rows, a changed rotation changes its row; only a plan that adds pages back
// resets the list.
class PagePlanListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        SourceRole = Qt::UserRole + 1, // qint64: the entry's source page number
        RotateRole,                    // qint64: the planned clockwise rotation in degrees
        RotationLineRole,              // QString: "Rotated N° clockwise"; empty when unrotated
    };

    explicit PagePlanListModel(QObject* parent = nullptr);

    void setPlan(const PagePlan& plan);
    const std::vector<PagePlan::Entry>& entries() const { return entries_; }

    // The row showing source page `source`, if any.
    std::optional<int> rowOf(std::int64_t source) const;

    static QString pageLine(std::int64_t source);
    // None when the page is not turned.
    static std::optional<QString> rotationLine(std::int64_t rotate);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void reorder(const std::vector<PagePlan::Entry>& entries);
    void removeLeftOut(const std::vector<PagePlan::Entry>& entries);

    std::vector<PagePlan::Entry> entries_;
};

} // namespace pelorin
