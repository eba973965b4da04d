#pragma once

#include "Pelorin/ui/widgets/rows/WrappedRowDelegate.h"
#include <QIcon>

namespace pelorin {

// Draws one row of the structure preview, as tall as its texts need: the position number in a
// narrow column of its own, then the role (emphasised), the content (at most four lines), the
// details and one "Check: …" line with a warning symbol per warning, and the page at the
// trailing edge. Number, role and page share the first baseline. Selection and keyboard focus
// are drawn by the style.
class StructurePreviewDelegate final : public WrappedRowDelegate {
    Q_OBJECT

public:
    static constexpr int positionColumn = 34;
    static constexpr int contentLines = 4;

    explicit StructurePreviewDelegate(QObject* parent = nullptr);

private:
    int layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
               QPainter* painter) const override;

    QIcon warning_;
};

} // namespace pelorin
