#include "Pelorin/ui/settings/Appearance.h"

#include "Pelorin/ui/widgets/Brand.h"

#include <QApplication>
#include <QStyle>

namespace pelorin {

namespace {

constexpr Qt::UIEffect animatedEffects[] = {Qt::UI_AnimateMenu,  Qt::UI_FadeMenu,
                                            Qt::UI_AnimateCombo, Qt::UI_AnimateTooltip,
                                            Qt::UI_FadeTooltip,  Qt::UI_AnimateToolBox};

} // namespace

Appearance::Appearance(Preferences& preferences, const SystemMotion& systemMotion, QObject* parent)
    : QObject(parent), preferences_(preferences), systemMotion_(systemMotion),
      platformStyle_(QApplication::style()->name()), platformPalette_(QApplication::palette()) {
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (key == QLatin1String(appearanceKey) || key == QLatin1String(reduceAnimationsKey))
            apply();
    });
    connect(&systemMotion_, &SystemMotion::changed, this, &Appearance::apply);
    apply();
}

AppearanceMode Appearance::mode(const QString& stored) {
    if (stored == QLatin1String("light"))
        return AppearanceMode::light;
    if (stored == QLatin1String("dark"))
        return AppearanceMode::dark;
    return AppearanceMode::system;
}

AppearanceMode Appearance::mode() const {
    return mode(preferences_.value(QLatin1String(appearanceKey)).value_or(QVariant()).toString());
}

bool Appearance::reducedAppMotion() const {
    return systemMotion_.reduceMotion() ||
           preferences_.value(QLatin1String(reduceAnimationsKey)).value_or(false).toBool();
}

bool Appearance::dark() const {
    switch (mode()) {
    case AppearanceMode::light:
        return false;
    case AppearanceMode::dark:
        return true;
    case AppearanceMode::system:
        break;
    }
    return Brand::isDark(platformPalette_);
}

void Appearance::apply() {
    const AppearanceMode chosen = mode();
    if (chosen == AppearanceMode::system) {
        QApplication::setStyle(platformStyle_);
        QApplication::setPalette(Brand::legible(platformPalette_));
    } else {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(Brand::palette(chosen == AppearanceMode::dark));
    }
    const bool animate = !reducedAppMotion();
    QApplication::setEffectEnabled(Qt::UI_General, animate);
    for (const Qt::UIEffect effect : animatedEffects)
        QApplication::setEffectEnabled(effect, animate);
    emit changed();
}

} // namespace pelorin
