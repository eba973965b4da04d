#include "Pelorin/ui/panels/StructureRowFilter.h"

#include "Pelorin/model/panels/SidebarPresentation.h"
#include "Pelorin/ui/panels/StructureRowModel.h"

namespace pelorin {

StructureRowFilter::StructureRowFilter(StructureRowModel& rows, QObject* parent)
    : QSortFilterProxyModel(parent), rows_(rows) {
    setSourceModel(&rows_);
}

void StructureRowFilter::setSearch(const QString& search) {
    if (search == search_)
        return;
    search_ = search;
    invalidateFilter();
}

bool StructureRowFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (sourceParent.isValid() || sourceRow < 0 ||
        static_cast<std::size_t>(sourceRow) >= rows_.rows().size())
        return false;
    return SidebarPresentation::matches(rows_.rows()[static_cast<std::size_t>(sourceRow)], search_);
}

} // namespace pelorin
