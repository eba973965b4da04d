/*
 * Paints one grid position from the roles that TableSlotModel answers; the delegate keeps nothing
 * but its two icons. paint() draws the frame and focus ring first, then branches: a continuation
 * gets one line and returns, while a starting cell gets its name, text and spans from top to
 * bottom. The running y carries the height used so far from one block to the next. Sizes are
 * fixed, so text is shortened to fit and a row never grows.
 */
#include "Pelorin/ui/structure/TableCellDelegate.h"

#include "Pelorin/ui/structure/TableSlotModel.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/rows/WrappedRowDelegate.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"

#include <QPainter>
#include <QPainterPath>

namespace pelorin {
namespace {

// Inside the 156 by 76 button, a padding of 6 on each side leaves 144 by 64 for the text and
// symbols.
constexpr int cellPadding = 6;
constexpr int cellLineGap = 4;
constexpr int cellSymbolSide = 14;
constexpr qreal cellRadius = 6;
constexpr int cellTextLines = 2;

// Draws `lines` from `top` in `font` and answers the height they took.
int drawCellLines(QPainter& painter, const QStringList& lines, const QFont& font, int left,
                  int top) {
    // drawText() takes the baseline, so the ascent is added to each line's top. With a top of 9, a
    // line spacing of 15 and an ascent of 12, two lines have baselines at 21 and 36, and the
    // answer is 30.
    const QFontMetrics metrics(font);
    painter.setFont(font);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(
            QPoint(left, top + static_cast<int>(i) * metrics.lineSpacing() + metrics.ascent()),
            lines[i]);
    return static_cast<int>(lines.size()) * metrics.lineSpacing();
}

} // namespace

TableCellDelegate::TableCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      check_(symbol(QStringLiteral("emblem-ok"), QStyle::SP_DialogApplyButton, Brand::accent)),
      continuation_(symbol(QStringLiteral("go-previous"), QStyle::SP_ArrowBack, Brand::muted)) {}

// The same for every index: 156 + 6 by 76 + 6, so 162 by 82. The grid's headers use the same size
// for their fixed sections, and paint() counts on it.
QSize TableCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return cell;
}

void TableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool dark = Brand::isDark(option.palette);
    const bool selected = index.data(TableSlotModel::selectedRole).toBool();
    // Half the spacing, 3 pixels, goes on the left and top; the rest of the item's rectangle
    // leaves 3 on the right and bottom, which makes 6 between neighbouring buttons.
    const QRect frame(option.rect.topLeft() + QPoint(spacing / 2, spacing / 2), button);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // Moved in by half a pixel so that a line one pixel wide falls on whole pixels instead of
    // blurring across two.
    outline.addRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), cellRadius, cellRadius);
    painter->fillPath(outline,
                      selected ? Brand::soft.in(dark) : option.palette.color(QPalette::Base));
    painter->setPen(
        QPen(selected ? Brand::accent.in(dark) : Brand::muted.in(dark), selected ? 1.5 : 1));
    painter->drawPath(outline);
    // The ring's centre lies 1.5 pixels outside the frame and its pen is 2 wide, so it reaches 2.5
    // pixels out and stays within the item's margin of 3.
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(frame).adjusted(-1.5, -1.5, 1.5, 1.5), cellRadius + 1,
                                 cellRadius + 1);
    }

    // A selected cell has the brand's soft fill, so its text colours come from the brand as well;
    // otherwise they follow the view's palette.
    const QColor primary = selected ? Brand::ink.in(dark) : option.palette.color(QPalette::Text);
    const QColor secondary =
        selected ? Brand::muted.in(dark) : option.palette.color(QPalette::PlaceholderText);
    const QRect label = frame.adjusted(cellPadding, cellPadding, -cellPadding, -cellPadding);
    const QFont caption = TextStyle::caption(option.font);

    // A covered position has no role name or spans to show, so it ends here. The painter was saved
    // above, so this early return needs its own restore().
    if (index.data(TableSlotModel::continuationRole).toBool()) {
        const QFontMetrics metrics(caption);
        continuation_.paint(painter, QRect(label.left(),
                                           label.top() + (metrics.height() - cellSymbolSide) / 2,
                                           cellSymbolSide, cellSymbolSide));
        painter->setPen(secondary);
        drawCellLines(
            *painter,
            {metrics.elidedText(index.data(TableSlotModel::textRole).toString(), Qt::ElideRight,
                                label.width() - cellSymbolSide - cellLineGap)},
            caption, label.left() + cellSymbolSide + cellLineGap, label.top());
        painter->restore();
        return;
    }

    QFont roleFont = caption;
    roleFont.setWeight(QFont::DemiBold);
    // Only the name line shares its row with the check mark. A selected cell gives up 14 + 4
    // pixels, leaving 126 of the 144.
    const int nameWidth = label.width() - (selected ? cellSymbolSide + cellLineGap : 0);
    painter->setPen(primary);
    int y = label.top();
    y += drawCellLines(
        *painter,
        {QFontMetrics(roleFont).elidedText(index.data(TableSlotModel::roleNameRole).toString(),
                                           Qt::ElideRight, nameWidth)},
        roleFont, label.left(), y);
    if (selected)
        check_.paint(painter, QRect(label.right() + 1 - cellSymbolSide, label.top(), cellSymbolSide,
                                    cellSymbolSide));
    const QFont callout = TextStyle::callout(option.font);
    y += cellLineGap;
    y += drawCellLines(*painter,
                       WrappedRowDelegate::lines(index.data(TableSlotModel::textRole).toString(),
                                                 callout, label.width(), cellTextLines),
                       callout, label.left(), y);
    const QFont caption2 = TextStyle::caption(caption);
    const QFontMetrics spansMetrics(caption2);
    painter->setPen(secondary);
    // The spans line sits on the bottom edge of the label unless the text above reaches too far
    // down. If the bottom position is 59 and the text ends at 50, it starts at 59; if the text
    // ends at 58, it starts at 62, below the gap.
    drawCellLines(*painter,
                  {spansMetrics.elidedText(index.data(TableSlotModel::spansRole).toString(),
                                           Qt::ElideRight, label.width())},
                  caption2, label.left(),
                  std::max(y + cellLineGap, label.bottom() + 1 - spansMetrics.lineSpacing()));
    painter->restore();
}

} // namespace pelorin
