/*
 * Lays out a label and a caption below it for one list row, and returns the height they take. The
 * same steps run with and without a painter, so a change to a margin or a font here alters the
 * measured and the painted row together. The colours come from the option's palette, by selection
 * and by active state.
 */
#include "Pelorin/ui/FormControlRowDelegate.h"

#include "Pelorin/ui/StructurePreviewDelegate.h"
#include "Pelorin/ui/TextStyle.h"

#include <QPainter>

#include <algorithm>

namespace pelorin {

namespace {

constexpr int controlRowMargin = 6;
// Between the label and its caption.
constexpr int controlCaptionGap = 4;

} // namespace

int FormControlRowDelegate::layout(const QStyleOptionViewItem& option, const QModelIndex& index,
                                   int width, QPainter* painter) const {
    const int left = option.rect.left() + controlRowMargin;
    const int top = option.rect.top() + controlRowMargin;
    // The margin comes off both sides: a width of 200 leaves 200 - 12 = 188 for the text.
    const int textWidth = std::max(1, width - 2 * controlRowMargin);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    if (painter)
        painter->setPen(
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    int y = top;
    y += drawLines(painter,
                   StructurePreviewDelegate::lines(index.data(Qt::DisplayRole).toString(),
                                                   option.font, textWidth, titleLines),
                   option.font, left, y);
    const QFont font = TextStyle::caption(option.font);
    if (painter)
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText
                                                             : QPalette::PlaceholderText));
    // The gap appears twice on purpose: once to place the caption below the label, and once to
    // count that space in y.
    y += controlCaptionGap + drawLines(painter,
                                       StructurePreviewDelegate::lines(
                                           index.data(captionRole).toString(), font, textWidth),
                                       font, left, y + controlCaptionGap);
    return y + controlRowMargin - option.rect.top();
}

} // namespace pelorin
