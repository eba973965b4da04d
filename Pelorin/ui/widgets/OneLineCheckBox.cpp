#include "Pelorin/ui/widgets/OneLineCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace pelorin {

OneLineCheckBox::OneLineCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    setAccessibleName(text);
    setToolTip(text);
    // A check box asks for the width of its whole text at least; this one can do with less.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

QSize OneLineCheckBox::minimumSizeHint() const {
    // The box and the start of its text.
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    return {box.right() + 1 + fontMetrics().horizontalAdvance(QStringLiteral("Wwww…")),
            QCheckBox::minimumSizeHint().height()};
}

void OneLineCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    option.text = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    painter.drawControl(QStyle::CE_CheckBox, option);
}

} // namespace pelorin
