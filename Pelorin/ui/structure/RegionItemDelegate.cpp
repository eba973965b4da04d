#include "Pelorin/ui/structure/RegionItemDelegate.h"

#include "Pelorin/ui/widgets/TextStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace pelorin {

namespace {

constexpr int rowMargin = 6;
constexpr int boxGap = 8;
// Between the title and its caption.
constexpr int captionGap = 3;

QStyle* styleOf(const QStyleOptionViewItem& option) {
    return option.widget ? option.widget->style() : QApplication::style();
}
} // namespace

int RegionItemDelegate::layout(const QStyleOptionViewItem& option, const QModelIndex& index,
                               int width, QPainter* painter) const {
    QStyle* style = styleOf(option);
    const int box = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int left = option.rect.left() + rowMargin;
    const int top = option.rect.top() + rowMargin;
    const int textLeft = left + box + boxGap;
    const int textWidth = std::max(1, option.rect.left() + width - rowMargin - textLeft);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;

    if (painter) {
        QStyleOptionButton check;
        check.rect = QRect(left, top, box, box);
        check.state = option.state & (QStyle::State_Enabled | QStyle::State_Active);
        check.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                             : QStyle::State_Off;
        check.palette = option.palette;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, option.widget);
        painter->setPen(
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    }
    int y = top;
    y += drawLines(painter,
                   WrappedRowDelegate::lines(index.data(Qt::DisplayRole).toString(), option.font,
                                             textWidth, titleLines),
                   option.font, textLeft, y);
    const QString caption = index.data(captionRole).toString();
    if (!caption.isEmpty()) {
        const QFont font = TextStyle::caption(option.font);
        if (painter)
            painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText
                                                                 : QPalette::PlaceholderText));
        y += captionGap + drawLines(painter, WrappedRowDelegate::lines(caption, font, textWidth),
                                    font, textLeft, y + captionGap);
    }
    return std::max(y, top + box) + rowMargin - option.rect.top();
}

bool RegionItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    bool toggles = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        toggles =
            mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        toggles = key == Qt::Key_Space || key == Qt::Key_Select;
    }
    if (!toggles || !(index.flags() & Qt::ItemIsUserCheckable) ||
        !(index.flags() & Qt::ItemIsEnabled))
        return WrappedRowDelegate::editorEvent(event, model, option, index);
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void RegionItemDelegate::prepareBackground(QStyleOptionViewItem& item) const {
    item.features &= ~QStyleOptionViewItem::HasCheckIndicator;
}

} // namespace pelorin
