#pragma once

#include <QSortFilterProxyModel>

namespace pelorin {

class StructureRowModel;

// The rows of the tag list that the sidebar's search lets through, in their order.
class StructureRowFilter final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit StructureRowFilter(StructureRowModel& rows, QObject* parent = nullptr);

    const QString& search() const { return search_; }
    // The search as typed: no trimming, no splitting into words.
    void setSearch(const QString& search);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    StructureRowModel& rows_;
    QString search_;
};

} // namespace pelorin
