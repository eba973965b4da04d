#include "Pelorin/ui/widgets/pickers/WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>

namespace pelorin {

namespace {

bool isPicker(const QObject* object) {
    return qobject_cast<const QComboBox*>(object) ||
           qobject_cast<const QAbstractSpinBox*>(object) ||
           (qobject_cast<const QAbstractSlider*>(object) &&
            !qobject_cast<const QScrollBar*>(object));
}

} // namespace

WheelGuard::WheelGuard(QObject* parent) : QObject(parent) {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Wheel && type != QEvent::Polish) || !isPicker(watched))
        return false;
    auto* picker = static_cast<QWidget*>(watched);
    if (type == QEvent::Polish) {
        if (picker->focusPolicy() == Qt::WheelFocus)
            picker->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (picker->hasFocus())
        return false;
    // Ignored and taken: the picker never sees it, and the application hands it on to the
    // picker's parents, the scroll area among them.
    event->ignore();
    return true;
}

} // namespace pelorin
