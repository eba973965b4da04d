#include "Pelorin/ui/widgets/rows/ItemBackground.h"

#include <QApplication>
#include <QStyle>

namespace pelorin {

void drawItemBackground(QPainter* painter, QStyleOptionViewItem item) {
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    item.text.clear();
    item.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}

} // namespace pelorin
