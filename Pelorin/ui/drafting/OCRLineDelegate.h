#pragma once

#include "Pelorin/ui/widgets/rows/WrappedRowDelegate.h"

namespace pelorin {

// Draws one recognised line of the review list: its text in at most two lines, then a caption in
// the secondary colour with a confirmed or open circle, its page and its recognition confidence.
class OCRLineDelegate final : public WrappedRowDelegate {
    Q_OBJECT

public:
    static constexpr int captionRole = Qt::UserRole + 1;
    static constexpr int confirmedRole = Qt::UserRole + 2;
    static constexpr int textLines = 2;

    using WrappedRowDelegate::WrappedRowDelegate;

private:
    int layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
               QPainter* painter) const override;
};

} // namespace pelorin
