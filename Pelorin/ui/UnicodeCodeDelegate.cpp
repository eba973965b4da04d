/*
 * Draws the cells of the code table, adding a smaller source line under the text where the model
 * supplies one. Fonts and colours are settled in initStyleOption(), which both ways of painting go
 * through. Rows must be given the height from rowHeight(), with sources included when they are
 * shown, or the two lines will not fit.
 */
#include "Pelorin/ui/UnicodeCodeDelegate.h"

#include "Pelorin/ui/TextStyle.h"
#include "Pelorin/ui/UnicodeCodeTable.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>

namespace pelorin {

namespace {

constexpr int codeCellPadding = 4;

QFont sourceFont(const QFont& base) {
    return TextStyle::caption(TextStyle::caption(base));
}

} // namespace

// With a text height of 17 and a source height of 12, a row is 17 + 8 = 25 pixels, or 37 with a
// source.
int UnicodeCodeDelegate::rowHeight(const QFont& font, bool withSources) {
    const int text = QFontMetrics(font).height() + 2 * codeCellPadding;
    return withSources ? text + QFontMetrics(sourceFont(font)).height() : text;
}

void UnicodeCodeDelegate::initStyleOption(QStyleOptionViewItem* option,
                                          const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The code column uses the system's fixed-width font at caption size, taken from the view's
    // font so that it scales with its neighbours.
    if (index.column() == UnicodeCodeTable::code) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSizeF(TextStyle::caption(option->font).pointSizeF());
        option->font = fixed;
    }
    // A selected placeholder keeps the normal text colour role, leaving the contrast to the
    // highlight.
    if (index.data(UnicodeCodeTable::placeholderRole).toBool() &&
        !option->state.testFlag(QStyle::State_Selected))
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
}

void UnicodeCodeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QString source = index.data(UnicodeCodeTable::sourceRole).toString();
    if (source.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The text keeps the upper line; the source takes the line below it.
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QFont small = sourceFont(item.font);
    const int sourceHeight = QFontMetrics(small).height();
    QStyleOptionViewItem upper(item);
    // In a row from 0 to 36 with a source height of 12, the upper part ends at 24, which leaves 12
    // pixel rows below it.
    upper.rect.setBottom(item.rect.bottom() - sourceHeight);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem frame(item);
    // Without its text, the item still draws its background, selection and focus across the full
    // height, behind both lines.
    frame.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &frame, painter, widget);
    // This option is only measured, never drawn: the style uses it to place the text within the
    // upper part.
    QStyleOptionViewItem text(upper);
    text.backgroundBrush = Qt::NoBrush;
    text.state &= ~QStyle::State_HasFocus;
    text.showDecorationSelected = false;
    painter->save();
    const bool selected = item.state.testFlag(QStyle::State_Selected);
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(item.font);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &text, widget);
    painter->drawText(
        textRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(item.font).elidedText(item.text, Qt::ElideRight, textRect.width()));
    painter->setFont(small);
    painter->setPen(
        item.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    // The source shares the text's left edge and width, so both lines align and are elided at the
    // same point.
    const QRect sourceRect(textRect.left(), upper.rect.bottom(), textRect.width(), sourceHeight);
    painter->drawText(sourceRect, Qt::AlignLeft | Qt::AlignTop,
                      QFontMetrics(small).elidedText(source, Qt::ElideRight, sourceRect.width()));
    painter->restore();
}

} // namespace pelorin
