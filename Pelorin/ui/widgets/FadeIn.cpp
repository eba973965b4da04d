#include "Pelorin/ui/widgets/FadeIn.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

namespace pelorin {

void fadeIn(QWidget& target, std::chrono::milliseconds duration, bool animated) {
    // Replacing the effect ends the animation of an earlier fade with it. A fully opaque effect
    // draws its widget directly, so it can stay once the fade is over.
    if (!animated) {
        target.setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(&target);
    effect->setOpacity(0.0);
    target.setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(static_cast<int>(duration.count()));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace pelorin
