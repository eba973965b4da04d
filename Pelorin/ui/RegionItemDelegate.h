#pragma once

#include <QStyledItemDelegate>

namespace pelorin {

// Draws one content item of the page-region list, as tall as its texts need: its check box, its
// title over at most three lines and, for an item whose position is not known, a caption in the
// secondary colour. A click anywhere on the row, or Space, toggles the check box.
class RegionItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int titleLines = 3;
    // The caption under the title, empty for none.
    static constexpr int captionRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // Lays out the row within `width`, drawing it when `painter` is given; answers its height.
    int layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
               QPainter* painter) const;
};

} // namespace pelorin
