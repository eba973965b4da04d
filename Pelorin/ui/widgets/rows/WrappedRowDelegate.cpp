#include "Pelorin/ui/widgets/rows/WrappedRowDelegate.h"

#include "Pelorin/ui/widgets/rows/ItemBackground.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTextLayout>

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

QStringList WrappedRowDelegate::lines(const QString& text, const QFont& font, int width,
                                      int maxLines) {
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    const QFontMetrics metrics(font);
    QStringList found;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const qsizetype end = line.textStart() + line.textLength();
        if (maxLines > 0 && found.size() == maxLines - 1 && end < laid.size()) {
            // The last line shown takes the rest of the text, shortened where it does not fit.
            QString rest = laid.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            found << metrics.elidedText(rest.simplified(), Qt::ElideRight, width);
            break;
        }
        QString shown = laid.mid(line.textStart(), line.textLength());
        shown.remove(QChar::LineSeparator);
        found << shown.trimmed();
    }
    layout.endLayout();
    return found;
}

int WrappedRowDelegate::drawLines(QPainter* painter, const QStringList& lines, const QFont& font,
                                  int left, int top) {
    const QFontMetrics metrics(font);
    if (painter) {
        painter->setFont(font);
        for (qsizetype i = 0; i < lines.size(); ++i)
            painter->drawText(
                QPoint(left, top + static_cast<int>(i) * metrics.lineSpacing() + metrics.ascent()),
                lines[i]);
    }
    return static_cast<int>(lines.size()) * metrics.lineSpacing();
}

QColor WrappedRowDelegate::textColor(const QStyleOptionViewItem& option,
                                     QPalette::ColorRole unselected) {
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    return option.palette.color(group, option.state.testFlag(QStyle::State_Selected)
                                           ? QPalette::HighlightedText
                                           : unselected);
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
