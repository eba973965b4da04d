/*
 * Uses the same `layout` call to measure a row and to draw it, so that both follow one
 * arrangement: `sizeHint` passes no painter and takes the returned height, while `paint` passes
 * one and drops the result. `drawLines` keeps to the same rule for a run of lines.
 */
#include "Pelorin/ui/widgets/WrappedRowDelegate.h"

#include "Pelorin/ui/widgets/ItemBackground.h"

#include <QAbstractItemView>
#include <QPainter>

namespace pelorin {

void WrappedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    prepareBackground(item);
    drawItemBackground(painter, item);
    painter->save();
    layout(option, index, option.rect.width(), painter);
    painter->restore();
}

int WrappedRowDelegate::drawLines(QPainter* painter, const QStringList& lines, const QFont& font,
                                  int left, int top) {
    const QFontMetrics metrics(font);
    // `drawText` takes the baseline, hence the ascent added to each line's top. With top 100,
    // spacing 15 and ascent 12, the third line is drawn at 142, and three lines return 45 with or
    // without a painter.
    if (painter) {
        painter->setFont(font);
        for (qsizetype i = 0; i < lines.size(); ++i)
            painter->drawText(
                QPoint(left, top + static_cast<int>(i) * metrics.lineSpacing() + metrics.ascent()),
                lines[i]);
    }
    return static_cast<int>(lines.size()) * metrics.lineSpacing();
}

QSize WrappedRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // Rows wrap to the list's width, which is the viewport's.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    QStyleOptionViewItem measured = option;
    measured.rect = QRect(0, 0, width, 0);
    return {width, layout(measured, index, width, nullptr)};
}

} // namespace pelorin
