#pragma once

#include "Pelorin/ui/widgets/rows/WrappedRowDelegate.h"
#include <QIcon>

namespace pelorin {

// Draws one row of the structure workspace's element list on two lines, indented by the
// element's depth: the role's name in a small semibold type, in the accent colour (the selected
// text colour while selected), followed by a "Flagged" mark with its flag when a proposal note
// flags the element; under it the element's preview label, at most two lines, or the placeholder
// in the secondary colour when it has none. Selection and keyboard focus are drawn by the style.
class StructureElementDelegate final : public WrappedRowDelegate {
    Q_OBJECT

public:
    static constexpr int labelLines = 2;

    explicit StructureElementDelegate(QObject* parent = nullptr);

private:
    int layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
               QPainter* painter) const override;

    QIcon flag_;
};

} // namespace pelorin
