#pragma once

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace pelorin {

class RegionWorkspaceModel;

// The content items of the page-region sheet's page as an item model, one row each in the sheet
// model's order: the item's title, the caption of an item without a verified position (also its
// accessible description) and a check box that ticks the item in the sheet's model. A page may
// hold tens of thousands of items: rows are read when shown, and a change of the ticked items
// tells only the rows whose box changed.
class RegionItemListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int idRole = Qt::UserRole;

    explicit RegionItemListModel(RegionWorkspaceModel& model, QObject* parent = nullptr);

    // Follows the sheet's model: new rows when its items changed, every row laid out again when
    // the known positions changed, and otherwise only the rows whose box changed.
    void follow();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    RegionWorkspaceModel& model_;
    // What the rows show: the items' ids, and for each whether its position is known and
    // whether it is ticked.
    std::vector<std::string> ids_;
    std::vector<char> known_;
    std::vector<char> ticked_;
};

} // namespace pelorin
