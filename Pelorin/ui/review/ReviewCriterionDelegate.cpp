#include "Pelorin/ui/review/ReviewCriterionDelegate.h"

#include "Pelorin/ui/widgets/TextStyle.h"

#include <QPainter>

#include <algorithm>

namespace pelorin {

namespace {

// Room above and below a row, beside it, and between its two lines.
constexpr int criterionRowMargin = 4;
constexpr int criterionSideMargin = 8;
constexpr int criterionLineGap = 5;
} // namespace

int ReviewCriterionDelegate::layout(const QStyleOptionViewItem& option, const QModelIndex& index,
                                    int width, QPainter* painter) const {
    const int left = option.rect.left() + criterionSideMargin;
    const int textWidth = std::max(1, width - 2 * criterionSideMargin);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    int y = option.rect.top() + criterionRowMargin;

    QFont title = TextStyle::callout(option.font);
    title.setWeight(QFont::Medium);
    if (painter)
        painter->setPen(
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    y += drawLines(
        painter,
        WrappedRowDelegate::lines(index.data(Qt::DisplayRole).toString(), title, textWidth), title,
        left, y);
    y += criterionLineGap;
    if (painter)
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText
                                                             : QPalette::PlaceholderText));
    const QFont caption = TextStyle::caption(option.font);
    y += drawLines(
        painter, WrappedRowDelegate::lines(index.data(captionRole).toString(), caption, textWidth),
        caption, left, y);
    return y + criterionRowMargin - option.rect.top();
}

} // namespace pelorin
