#pragma once

#include "Pelorin/ui/WrappedRowDelegate.h"

namespace pelorin {

// Draws one drafted control of the form-control builder's list: its label over at most two
// lines and, under it, its kind and page in the caption font and the secondary colour.
class FormControlRowDelegate final : public WrappedRowDelegate {
    Q_OBJECT

public:
    static constexpr int titleLines = 2;
    // The kind and page under the label.
    static constexpr int captionRole = Qt::UserRole + 1;

    using WrappedRowDelegate::WrappedRowDelegate;

private:
    int layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
               QPainter* painter) const override;
};

} // namespace pelorin
