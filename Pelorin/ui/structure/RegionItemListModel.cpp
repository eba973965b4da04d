#include "Pelorin/ui/structure/RegionItemListModel.h"

#include "Pelorin/model/structure/RegionWorkspaceModel.h"
#include "Pelorin/ui/structure/RegionItemDelegate.h"

#include <algorithm>

namespace pelorin {

namespace {

QString itemText(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

} // namespace

RegionItemListModel::RegionItemListModel(RegionWorkspaceModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(model) {}

void RegionItemListModel::follow() {
    const std::vector<PDFContentItem>& items = model_.items();
    const bool sameItems =
        ids_.size() == items.size() &&
        std::equal(items.begin(), items.end(), ids_.begin(),
                   [](const PDFContentItem& item, const std::string& id) { return item.id == id; });
    std::vector<char> known(items.size());
    std::vector<char> ticked(items.size());
    for (std::size_t row = 0; row < items.size(); ++row) {
        known[row] = model_.bounds().contains(items[row].id);
        ticked[row] = model_.selected().contains(items[row].id);
    }
    if (!sameItems) {
        beginResetModel();
        ids_.clear();
        ids_.reserve(items.size());
        for (const PDFContentItem& item : items)
            ids_.push_back(item.id);
        known_ = std::move(known);
        ticked_ = std::move(ticked);
        endResetModel();
        return;
    }
    if (known != known_) {
        // A caption came or went: the rows keep their places, and their heights are measured
        // again as they are shown.
        emit layoutAboutToBeChanged();
        known_ = std::move(known);
        ticked_ = std::move(ticked);
        emit layoutChanged();
        return;
    }
    const auto changed = std::mismatch(ticked.begin(), ticked.end(), ticked_.begin()).first;
    if (changed == ticked.end())
        return;
    const auto first = static_cast<int>(changed - ticked.begin());
    const auto last = static_cast<int>(
        ticked.rend() - std::mismatch(ticked.rbegin(), ticked.rend(), ticked_.rbegin()).first - 1);
    ticked_ = std::move(ticked);
    emit dataChanged(index(first), index(last), {Qt::CheckStateRole});
}

int RegionItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

QVariant RegionItemListModel::data(const QModelIndex& index, int role) const {
    const std::vector<PDFContentItem>& items = model_.items();
    const auto row = static_cast<std::size_t>(index.row());
    if (!index.isValid() || row >= ids_.size() || row >= items.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return itemText(RegionWorkspaceModel::title(items[row]));
    case idRole:
        return itemText(ids_[row]);
    case RegionItemDelegate::captionRole:
    case Qt::AccessibleDescriptionRole:
        return known_[row] ? QString() : itemText(RegionWorkspaceModel::unverifiedCaption);
    case Qt::CheckStateRole:
        return ticked_[row] ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool RegionItemListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const auto row = static_cast<std::size_t>(index.row());
    if (role != Qt::CheckStateRole || !index.isValid() || row >= ids_.size())
        return false;
    // The sheet's model tells of the change, and `follow` shows it.
    model_.setTicked(ids_[row], value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags RegionItemListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

} // namespace pelorin
