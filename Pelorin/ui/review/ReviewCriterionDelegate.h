#pragma once

#include "Pelorin/ui/widgets/rows/WrappedRowDelegate.h"

namespace pelorin {

// Draws one criterion of the review checklist, as tall as its texts need: its title, then its
// category and current result in a caption in the secondary colour.
class ReviewCriterionDelegate final : public WrappedRowDelegate {
    Q_OBJECT

public:
    // "<category> · <result>" under the title.
    static constexpr int captionRole = Qt::UserRole + 1;

    using WrappedRowDelegate::WrappedRowDelegate;

private:
    int layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
               QPainter* painter) const override;
};

} // namespace pelorin
