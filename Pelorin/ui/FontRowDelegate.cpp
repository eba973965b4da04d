/*
 * Lays out a name with a caption under it, painting and measuring in the same pass so that both
 * rest on the same sums. layout moves y down from the top of the row, adding what drawLines
 * returns for each text, and returns the row's height. Without a painter only the colour changes
 * are skipped.
 */
#include "Pelorin/ui/FontRowDelegate.h"

#include "Pelorin/ui/StructurePreviewDelegate.h"
#include "Pelorin/ui/TextStyle.h"

#include <QPainter>

#include <algorithm>

namespace pelorin {

namespace {

constexpr int fontRowMargin = 4;
constexpr int fontRowSide = 8;
constexpr int fontCaptionGap = 4;

} // namespace

int FontRowDelegate::layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
                            QPainter* painter) const {
    const int left = option.rect.left() + fontRowSide;
    const int top = option.rect.top() + fontRowMargin;
    // Kept at 1 or more for very narrow lists: a width of 10 would give 10 - 16 = -6.
    const int textWidth = std::max(1, width - 2 * fontRowSide);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    if (painter)
        painter->setPen(
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    int y = top;
    y += drawLines(painter,
                   StructurePreviewDelegate::lines(index.data(Qt::DisplayRole).toString(),
                                                   option.font, textWidth, nameLines),
                   option.font, left, y);
    const QFont caption = TextStyle::caption(option.font);
    if (painter)
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText
                                                             : QPalette::PlaceholderText));
    y += fontCaptionGap + drawLines(painter,
                                    StructurePreviewDelegate::lines(
                                        index.data(captionRole).toString(), caption, textWidth, 1),
                                    caption, left, y + fontCaptionGap);
    // Here y is a position in the view, so the row's top is taken off to leave a height. With 15
    // for the name and 12 for the caption that is 4 + 15 + 4 + 12 + 4 = 39.
    return y + fontRowMargin - option.rect.top();
}

} // namespace pelorin
