#include "Pelorin/ui/drafting/ProposalRowDelegate.h"

#include "Pelorin/ui/drafting/ProposalRowModel.h"
#include "Pelorin/ui/widgets/TextStyle.h"

#include <QPainter>

#include <algorithm>

namespace pelorin {
namespace {

constexpr int rowSideMargin = 8;
constexpr int rowEndMargin = 5;
constexpr int rowLineGap = 2;

} // namespace

int ProposalRowDelegate::layout(const QStyleOptionViewItem& option, const QModelIndex& index,
                                int width, QPainter* painter) const {
    const QColor primary = textColor(option, QPalette::Text);
    const QColor secondary = textColor(option, QPalette::PlaceholderText);
    QFont headingFont = option.font;
    headingFont.setWeight(QFont::Medium);
    const QFont reasonFont = TextStyle::caption(option.font);

    const int left =
        option.rect.left() + rowSideMargin + index.data(ProposalRowModel::indentRole).toInt();
    const int textWidth = std::max(1, option.rect.left() + width - rowSideMargin - left);
    int y = option.rect.top() + rowEndMargin;
    if (painter)
        painter->setPen(primary);
    y += drawLines(
        painter,
        lines(index.data(ProposalRowModel::headingRole).toString(), headingFont, textWidth),
        headingFont, left, y);
    const QString content = index.data(ProposalRowModel::contentRole).toString();
    if (!content.isEmpty())
        y += rowLineGap + drawLines(painter, lines(content, option.font, textWidth), option.font,
                                    left, y + rowLineGap);
    const QString reason = index.data(ProposalRowModel::reasonRole).toString();
    if (!reason.isEmpty()) {
        if (painter)
            painter->setPen(secondary);
        y += rowLineGap + drawLines(painter, lines(reason, reasonFont, textWidth), reasonFont, left,
                                    y + rowLineGap);
    }
    return y + rowEndMargin - option.rect.top();
}

} // namespace pelorin
