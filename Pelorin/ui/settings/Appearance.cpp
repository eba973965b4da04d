/*
 * Turns the stored appearance and motion preferences into the application's style, palette and
 * menu effects. The desktop's own style and palette are captured once at construction, and each
 * later change of a preference or of the system's motion request runs apply(), which sets
 * everything anew and then signals changed.
 */
#include "Pelorin/ui/settings/Appearance.h"

#include "Pelorin/ui/widgets/BoundaryStyle.h"
#include "Pelorin/ui/widgets/Brand.h"

#include <QApplication>
#include <QStyle>

namespace pelorin {

namespace {

// The desktop's style: the name of the style Qt chose, Fusion where that is Fusion already
// outlined by this application.
QString desktopStyle() {
    if (qobject_cast<const BoundaryStyle*>(QApplication::style()))
        return QStringLiteral("Fusion");
    return QApplication::style()->name();
}

constexpr Qt::UIEffect animatedEffects[] = {Qt::UI_AnimateMenu,  Qt::UI_FadeMenu,
                                            Qt::UI_AnimateCombo, Qt::UI_AnimateTooltip,
                                            Qt::UI_FadeTooltip,  Qt::UI_AnimateToolBox};

} // namespace

// The platform style and palette are read in the initializers, before apply() replaces them; read
// any later, they would be this class's own.
Appearance::Appearance(Preferences& preferences, const SystemMotion& systemMotion, QObject* parent)
    : QObject(parent), preferences_(preferences), systemMotion_(systemMotion),
      platformStyle_(desktopStyle()), platformPalette_(QApplication::palette()) {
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
    // A preference that was never stored becomes an empty string here and so means the system's
    // appearance.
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
    // Judged by the captured palette, because the application's current one may be a Brand palette
    // set by apply().
    return Brand::isDark(platformPalette_);
}

void Appearance::apply() {
    const AppearanceMode chosen = mode();
    // Fusion draws every control's boundary in a colour that reaches 3:1 (BoundaryStyle); a
    // desktop style of its own keeps its own look.
    const bool fusion = chosen != AppearanceMode::system ||
                        platformStyle_.compare(QLatin1String("Fusion"), Qt::CaseInsensitive) == 0;
    // QApplication takes ownership of the style and deletes the one before it, so a new object is
    // made each time.
    if (fusion)
        QApplication::setStyle(new BoundaryStyle);
    else
        QApplication::setStyle(platformStyle_);
    QApplication::setPalette(chosen == AppearanceMode::system
                                 ? Brand::legible(platformPalette_)
                                 : Brand::palette(chosen == AppearanceMode::dark));
    const bool animate = !reducedAppMotion();
    QApplication::setEffectEnabled(Qt::UI_General, animate);
    for (const Qt::UIEffect effect : animatedEffects)
        QApplication::setEffectEnabled(effect, animate);
    // Comes last, so listeners already find the new style, palette and effects in place.
    emit changed();
}

} // namespace pelorin
