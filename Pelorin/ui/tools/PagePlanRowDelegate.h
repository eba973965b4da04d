#pragma once

#include <QStyledItemDelegate>

namespace pelorin {

class PageThumbnails;

// A row of the page tools list: the page's thumbnail in a 64 by 84 point frame, turned by the
// planned rotation (on screen only), then "Page N" and, for a turned page, its rotation line.
// The placeholder fills the frame until the thumbnail is ready. Rows come from
// PagePlanListModel; the style draws selection, hover and focus.
class PagePlanRowDelegate final : public QStyledItemDelegate {
public:
    PagePlanRowDelegate(PageThumbnails& thumbnails, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void drawThumbnail(QPainter& painter, const QStyleOptionViewItem& option, const QRectF& frame,
                       const QModelIndex& index) const;

    PageThumbnails& thumbnails_;
};

} // namespace pelorin
