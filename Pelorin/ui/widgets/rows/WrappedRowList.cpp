#include "Pelorin/ui/widgets/rows/WrappedRowList.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QResizeEvent>

#include <algorithm>

namespace pelorin {

WrappedRowList::WrappedRowList(QWidget* parent) : QTreeView(parent) {
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(false);
    // Scrolling by pixels would need the height of every row for the scroll range.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

std::optional<std::pair<int, int>> WrappedRowList::rowsInView() const {
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (rows == 0)
        return std::nullopt;
    const QRect shown = viewport()->rect();
    const QModelIndex top = indexAt(shown.topLeft());
    const QModelIndex bottom = indexAt(shown.bottomLeft());
    // Below the last row the view is empty: every row from the first in view is shown.
    return std::pair(top.isValid() ? top.row() : 0, bottom.isValid() ? bottom.row() : rows - 1);
}

QRect WrappedRowList::visualRect(const QModelIndex& index) const {
    // The tree view places a row by adding up the heights of every row between it and the first
    // row in view, measuring each: for a row thousands away, thousands of layouts.
    if (index.isValid() && index.parent() == rootIndex())
        if (const auto shown = rowsInView()) {
            const QRect view = viewport()->rect();
            const int height = fontMetrics().height();
            if (index.row() < shown->first)
                return {view.left(), view.top() - height, view.width(), height};
            if (index.row() > shown->second)
                return {view.left(), view.bottom() + 1, view.width(), height};
        }
    return QTreeView::visualRect(index);
}

void WrappedRowList::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // The rows wrap to the new width: the heights measured at the old one no longer hold.
    if (event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout();
}

void WrappedRowList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QList<int>& roles) {
    // The tree view measures every row of the range again, which for a box ticked in each of
    // thousands of rows is thousands of layouts; the base view only repaints them and tells
    // assistive technology.
    if (roles == QList<int>{Qt::CheckStateRole})
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles); // NOLINT: skips the tree
    else
        QTreeView::dataChanged(topLeft, bottomRight, roles);
}

QRegion WrappedRowList::visualRegionForSelection(const QItemSelection& selection) const {
    // The tree view places each range's first and last rows itself, measuring every row between
    // them and the view (the keyboard's End selects the last row before scrolling to it).
    const auto shown = rowsInView();
    if (!shown)
        return {};
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        const int from = std::max(range.top(), shown->first);
        const int to = std::min(range.bottom(), shown->second);
        if (range.parent() != rootIndex() || from > to)
            continue;
        region += QTreeView::visualRect(model()->index(from, 0, rootIndex())) |
                  QTreeView::visualRect(model()->index(to, 0, rootIndex()));
    }
    return region;
}

} // namespace pelorin
