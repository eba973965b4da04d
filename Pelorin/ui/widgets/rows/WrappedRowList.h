#pragma once

#include <QTreeView>

#include <optional>
#include <utility>

namespace pelorin {

// A list of rows as tall as their wrapped texts (a WrappedRowDelegate's) that measures only the
// rows it shows, so a list of tens of thousands of rows opens and changes in the time a screenful
// takes: it scrolls by whole rows, so its scroll range needs the number of rows and the heights
// of the last screenful only, and every other row is measured when it first comes into view.
// When its width changes, the rows are measured again as they are shown; a change of data that
// names only the check state, which never changes a row's height, repaints without measuring.
// It is one column without a header, branches or indentation; keyboard and assistive technology
// reach every row as in any list.
class WrappedRowList final : public QTreeView {
    Q_OBJECT

public:
    explicit WrappedRowList(QWidget* parent = nullptr);

    // A row out of view is answered as lying just beyond the edge of the view it is out of,
    // without measuring the rows between: whoever asks (a repaint of the row the keyboard or
    // the pointer left, assistive technology asking whether a row is off screen) needs only to
    // know that it is not in view. Rows in view are placed as the tree view places them.
    QRect visualRect(const QModelIndex& index) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override;
    // The part of the selection in view: the rest is drawn when it comes into view.
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

private:
    // The first and last rows in view, at least partly; none when the list is empty.
    std::optional<std::pair<int, int>> rowsInView() const;
};

} // namespace pelorin
