#include "Pelorin/ui/widgets/rows/CaptionedRowDelegate.h"

#include "Pelorin/ui/widgets/TextStyle.h"

#include <QFontMetrics>
#include <QIcon>
#include <QListView>
#include <QListWidgetItem>
#include <QPainter>

#include <algorithm>

namespace pelorin {

namespace {

// Between the title and its caption, and between a caption's icon and its text.
constexpr int captionGap = 4;
constexpr int iconGap = 4;

} // namespace

void CaptionedRowDelegate::setTexts(QListWidgetItem& item, const QString& title,
                                    const QString& caption) {
    if (item.text() != title)
        item.setText(title);
    if (item.data(captionRole).toString() != caption) {
        item.setData(captionRole, caption);
        item.setData(Qt::AccessibleDescriptionRole, caption);
    }
}

void CaptionedRowDelegate::install(QListView& list, Spacing spacing) {
    list.setItemDelegate(new CaptionedRowDelegate(spacing, &list));
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setResizeMode(QListView::Adjust);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int CaptionedRowDelegate::layout(const QStyleOptionViewItem& option, const QModelIndex& index,
                                 int width, QPainter* painter) const {
    const int left = option.rect.left() + spacing_.side;
    const int textWidth = std::max(1, width - 2 * spacing_.side);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    if (painter)
        painter->setPen(
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    int y = option.rect.top() + spacing_.vertical;
    y += drawLines(painter,
                   WrappedRowDelegate::lines(index.data(Qt::DisplayRole).toString(), option.font,
                                             textWidth, titleLines),
                   option.font, left, y);
    const QFont caption = TextStyle::caption(option.font);
    if (painter)
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText
                                                             : QPalette::PlaceholderText));
    // A row's icon stands before its caption, one caption line high.
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const int iconRoom = icon.isNull() ? 0 : QFontMetrics(caption).height() + iconGap;
    if (painter && iconRoom > 0)
        icon.paint(painter, QRect(left, y + captionGap, iconRoom - iconGap, iconRoom - iconGap));
    y += captionGap + drawLines(painter,
                                WrappedRowDelegate::lines(
                                    index.data(captionRole).toString(), caption,
                                    std::max(1, textWidth - iconRoom), spacing_.captionLines),
                                caption, left + iconRoom, y + captionGap);
    return y + spacing_.vertical - option.rect.top();
}

} // namespace pelorin
