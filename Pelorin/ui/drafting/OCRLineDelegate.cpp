/*
 * Measures and paints a row with the same pass. layout() walks down from the top of the row,
 * adding the height of the text, the gap and the caption, and draws along the way when it is given
 * a painter; with a null painter it only measures. Both uses share the same arithmetic, so the
 * measured height and the painted content agree. Any change to spacing or fonts therefore belongs
 * in that one path.
 */
#include "Pelorin/ui/drafting/OCRLineDelegate.h"

#include "Pelorin/ui/widgets/TextStyle.h"

#include <QPainter>

#include <algorithm>

namespace pelorin {

namespace {

// Room above and below a row, beside it, between its text and its caption, and after the symbol.
constexpr int ocrRowMargin = 4;
constexpr int ocrSideMargin = 8;
constexpr int ocrLineGap = 4;
constexpr int ocrSymbolGap = 4;

// A circle, with a check mark in it for a confirmed line, in the pen's colour.
void drawConfirmation(QPainter& painter, const QRectF& box, bool confirmed) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen = painter.pen();
    pen.setWidthF(1.2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Inset by 1 on each side, so the 1.2 wide stroke, which reaches 0.6 beyond the circle's edge,
    // stays inside the box.
    const QRectF circle = box.adjusted(1, 1, -1, -1);
    painter.drawEllipse(circle);
    if (confirmed) {
        const double w = circle.width();
        const double h = circle.height();
        // The three corners of the check mark as fractions of the circle. For a box of 14 the
        // circle is 12 wide and the points lie at (3.36, 6.24), (5.28, 8.16) and (8.64, 4.08) from
        // its top left.
        const QPointF check[] = {circle.topLeft() + QPointF(0.28 * w, 0.52 * h),
                                 circle.topLeft() + QPointF(0.44 * w, 0.68 * h),
                                 circle.topLeft() + QPointF(0.72 * w, 0.34 * h)};
        painter.drawPolyline(check, 3);
    }
    painter.restore();
}

} // namespace

int OCRLineDelegate::layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
                            QPainter* painter) const {
    const int left = option.rect.left() + ocrSideMargin;
    // At least 1, so a very narrow list still gives the line breaking a positive width. A width of
    // 280 leaves 264.
    const int textWidth = std::max(1, width - 2 * ocrSideMargin);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    int y = option.rect.top() + ocrRowMargin;

    if (painter)
        painter->setPen(
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    y += drawLines(painter,
                   WrappedRowDelegate::lines(index.data(Qt::DisplayRole).toString(), option.font,
                                             textWidth, textLines),
                   option.font, left, y);
    y += ocrLineGap;

    const QFont caption = TextStyle::caption(option.font);
    // The circle is as high as one line of the caption, so it follows the font size.
    const int side = QFontMetrics(caption).height();
    if (painter) {
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText
                                                             : QPalette::PlaceholderText));
        drawConfirmation(*painter, QRectF(left, y, side, side), index.data(confirmedRole).toBool());
    }
    // With a circle of 14 the caption starts 26 from the row's left edge and loses 18 of the text
    // width.
    const int captionLeft = left + side + ocrSymbolGap;
    y += drawLines(painter,
                   WrappedRowDelegate::lines(index.data(captionRole).toString(), caption,
                                             std::max(1, textWidth - side - ocrSymbolGap)),
                   caption, captionLeft, y);
    // `y` is a position in the view, so the row's top is subtracted to return a height.
    return y + ocrRowMargin - option.rect.top();
}

} // namespace pelorin
