#pragma once

#include "Pelorin/ui/widgets/rows/WrappedRowDelegate.h"

namespace pelorin {

// Draws one content item of the page-region list, as tall as its texts need: its check box, its
// title over at most three lines and, for an item whose position is not known, a caption in the
// secondary colour. A click anywhere on the row, or Space, toggles the check box.
class RegionItemDelegate final : public WrappedRowDelegate {
    Q_OBJECT

public:
    static constexpr int titleLines = 3;
    // The caption under the title, empty for none.
    static constexpr int captionRole = Qt::UserRole + 1;

    using WrappedRowDelegate::WrappedRowDelegate;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // The check box is drawn with the texts, where a click expects it, not by the style.
    void prepareBackground(QStyleOptionViewItem& item) const override;
    int layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
               QPainter* painter) const override;
};

} // namespace pelorin
