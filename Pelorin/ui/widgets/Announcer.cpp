#include "Pelorin/ui/widgets/Announcer.h"

#include <QAccessible>

namespace pelorin {

void AccessibleAnnouncer::announce(const QString& message) {
    status_.setText(message);
    status_.setAccessibleName(message);
    QAccessibleEvent nameChanged(&status_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleEvent alert(&status_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

AnnouncingLabel* AnnouncingLabel::sentence(Announcer& announcer, QWidget* parent,
                                           const QString& name) {
    auto* line = new AnnouncingLabel(announcer, parent);
    line->setObjectName(name);
    line->setWordWrap(true);
    line->setTextFormat(Qt::PlainText);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return line;
}

void AnnouncingLabel::setMessage(const QString& message) {
    if (message == text())
        return;
    setText(message);
    if (shown_)
        announcer_.announce(message);
}

void AnnouncingLabel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    announcer_.announce(text());
}

} // namespace pelorin
