#include "Pelorin/ui/widgets/ButtonAccessible.h"

#include <QAbstractButton>

namespace pelorin {

namespace {

// `text` as it reads: "&" marks the next letter as the access key, "&&" is an ampersand.
QString withoutAccessMark(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (text[index] == QLatin1Char('&') && index + 1 < text.size())
            ++index;
        shown.append(text[index]);
    }
    return shown;
}

} // namespace

ButtonAccessible::ButtonAccessible(QAbstractButton* button, QAccessible::Role role)
    : QAccessibleWidget(button, role) {}

QAbstractButton* ButtonAccessible::button() const {
    return static_cast<QAbstractButton*>(widget());
}

QString ButtonAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name && button()->accessibleName().isEmpty() &&
        !button()->text().isEmpty())
        return withoutAccessMark(button()->text());
    return QAccessibleWidget::text(kind);
}

QAccessible::State ButtonAccessible::state() const {
    QAccessible::State shown = QAccessibleWidget::state();
    shown.pressed = button()->isDown();
    return shown;
}

QStringList ButtonAccessible::actionNames() const {
    QStringList names;
    if (button()->isEnabled())
        names << pressAction();
    return names << QAccessibleWidget::actionNames();
}

void ButtonAccessible::doAction(const QString& action) {
    if (action == pressAction() && button()->isEnabled())
        button()->click();
    else
        QAccessibleWidget::doAction(action);
}

} // namespace pelorin
