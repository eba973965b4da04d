/*
 * Elides the text to the contents width at each repaint and draws it through the style. The
 * minimum width is zero, so a layout may squeeze it freely.
 */
#include "Pelorin/ui/widgets/OneLineLabel.h"

#include <QPainter>
#include <QStyle>

namespace pelorin {

QSize OneLineLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void OneLineLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                          shown, foregroundRole());
}

} // namespace pelorin
