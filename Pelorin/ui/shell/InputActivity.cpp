#include "Pelorin/ui/shell/InputActivity.h"

#include <QEvent>

#include <algorithm>
#include <utility>

namespace pelorin {

namespace {

// Whether an event of this type is the person's own input.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

InputActivity::InputActivity(const Clock& clock, StateSource state, QObject* parent)
    : QObject(parent), clock_(clock), state_(std::move(state)), lastInput_(clock.now()) {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

InputActivity::~InputActivity() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

double InputActivity::idleSeconds() const {
    // A clock set back (a changed system time) gives no negative idleness.
    return std::max(0.0, clock_.now().secondsSince(lastInput_));
}

bool InputActivity::applicationActive() const {
    return state_() == Qt::ApplicationActive;
}

bool InputActivity::eventFilter(QObject* watched, QEvent* event) {
    if (isInput(event->type()))
        lastInput_ = clock_.now();
    return QObject::eventFilter(watched, event);
}

} // namespace pelorin
