#pragma once

#include "Pelorin/ui/widgets/rows/WrappedRowDelegate.h"

namespace pelorin {

// Draws one proposed element as tall as its texts need at the list's width, moved in by its
// nesting: the role and the tagger's note (emphasised), the element's text, and the reason in
// the secondary colour. Selection and keyboard focus are drawn by the style.
class ProposalRowDelegate final : public WrappedRowDelegate {
    Q_OBJECT

public:
    using WrappedRowDelegate::WrappedRowDelegate;

private:
    int layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
               QPainter* painter) const override;
};

} // namespace pelorin
