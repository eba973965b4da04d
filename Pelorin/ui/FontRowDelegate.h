#pragma once

#include "Pelorin/ui/WrappedRowDelegate.h"

namespace pelorin {

// Draws one font of the fonts list: its name over at most two lines and, under it, its caption
// ("Embedded · 3 used codes") in small type and the secondary colour.
class FontRowDelegate final : public WrappedRowDelegate {
    Q_OBJECT

public:
    static constexpr int nameLines = 2;
    // The caption under the name.
    static constexpr int captionRole = Qt::UserRole + 1;

    using WrappedRowDelegate::WrappedRowDelegate;

private:
    int layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
               QPainter* painter) const override;
};

} // namespace pelorin
