#include "Pelorin/ui/widgets/FadeIn.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace pelorin {

namespace {

bool ancestorFades(const QWidget& target) {
    for (const QWidget* above = target.parentWidget(); above; above = above->parentWidget())
        if (above->graphicsEffect())
            return true;
    return false;
}

} // namespace

void fadeIn(QWidget& target, std::chrono::milliseconds duration, bool animated) {
    // Replacing the effect ends the animation of an earlier fade with it. Within a widget that
    // fades already, the outer fade shows this one too.
    if (!animated || ancestorFades(target)) {
        target.setGraphicsEffect(nullptr);
        return;
    }
    for (QWidget* inner : target.findChildren<QWidget*>())
        if (inner->graphicsEffect())
            inner->setGraphicsEffect(nullptr);
    auto* effect = new QGraphicsOpacityEffect(&target);
    effect->setOpacity(0.0);
    target.setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(static_cast<int>(duration.count()));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // Once shown, the widget is drawn directly again; the effect goes on the next turn, after its
    // animation has finished with it.
    QObject::connect(
        animation, &QAbstractAnimation::finished, &target,
        [target = QPointer<QWidget>(&target), effect = QPointer<QGraphicsEffect>(effect)] {
            if (target && effect && target->graphicsEffect() == effect)
                target->setGraphicsEffect(nullptr);
        },
        Qt::QueuedConnection);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace pelorin
