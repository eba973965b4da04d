/*
 * Lays out a row of text with a symbol and a caption beneath it, and returns the height it takes.
 * One pass serves painting and measuring: y moves down by what drawLines returns and by the fixed
 * gaps, while the pen and the symbol are left out when there is no painter. The row's data decides
 * which of the two symbols is drawn.
 */
#include "Pelorin/ui/OCRLineDelegate.h"

#include "Pelorin/ui/StructurePreviewDelegate.h"
#include "Pelorin/ui/Symbol.h"
#include "Pelorin/ui/TextStyle.h"

#include <QPainter>

#include <algorithm>

namespace pelorin {

namespace {

// Room above and below a row, beside it, between its text and its caption, and after the symbol.
constexpr int ocrRowMargin = 4;
constexpr int ocrSideMargin = 8;
constexpr int ocrLineGap = 4;
constexpr int ocrSymbolGap = 4;

} // namespace

// Both icons are looked up once here and kept, so that painting a row only has to choose between
// them.
OCRLineDelegate::OCRLineDelegate(QObject* parent)
    : WrappedRowDelegate(parent),
      confirmed_(symbol(QStringLiteral("emblem-ok"), QStyle::SP_DialogApplyButton)),
      open_(symbol(QStringLiteral("checkbox"), QStyle::SP_DialogCancelButton)) {}

int OCRLineDelegate::layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
                            QPainter* painter) const {
    const int left = option.rect.left() + ocrSideMargin;
    const int textWidth = std::max(1, width - 2 * ocrSideMargin);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    int y = option.rect.top() + ocrRowMargin;

    if (painter)
        painter->setPen(
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    y += drawLines(painter,
                   StructurePreviewDelegate::lines(index.data(Qt::DisplayRole).toString(),
                                                   option.font, textWidth, textLines),
                   option.font, left, y);
    y += ocrLineGap;

    const QFont caption = TextStyle::caption(option.font);
    // The symbol is a square as high as one caption line, so it grows with the font and sits
    // beside the caption's first line.
    const int side = QFontMetrics(caption).height();
    if (painter) {
        const QIcon& mark = index.data(confirmedRole).toBool() ? confirmed_ : open_;
        mark.paint(painter, QRect(left, y, side, side));
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText
                                                             : QPalette::PlaceholderText));
    }
    // The symbol's room is taken off with or without a painter, so that measured and painted
    // captions break at the same places. With a width of 200 and a side of 14, the text gets 184
    // and the caption 184 - 14 - 4 = 166, starting 18 further in.
    const int captionLeft = left + side + ocrSymbolGap;
    y += drawLines(painter,
                   StructurePreviewDelegate::lines(index.data(captionRole).toString(), caption,
                                                   std::max(1, textWidth - side - ocrSymbolGap)),
                   caption, captionLeft, y);
    return y + ocrRowMargin - option.rect.top();
}

} // namespace pelorin
