#pragma once

#include "Pelorin/model/settings/Preferences.h"
#include "Pelorin/ui/settings/SystemMotion.h"

#include <QObject>
#include <QPalette>
#include <QString>

namespace pelorin {

enum class AppearanceMode { system, light, dark };

// Applies the user's "appearance" and "reduceAnimations" preferences to the whole application,
// so the main window, its sheets and the Settings window follow them at once, and so does the
// desktop's request for less motion when it changes. "system" keeps the platform's style and
// palette, with its text colours made legible; "light" and "dark" install Fusion with the Brand
// palettes. Fusion, chosen or the desktop's, draws every control's boundary at 3:1
// (BoundaryStyle).
class Appearance final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* appearanceKey = "appearance";
    static constexpr const char* reduceAnimationsKey = "reduceAnimations";

    Appearance(Preferences& preferences, const SystemMotion& systemMotion,
               QObject* parent = nullptr);

    // "light" and "dark" choose themselves; "system", an empty value and anything else follow
    // the system.
    static AppearanceMode mode(const QString& stored);
    AppearanceMode mode() const;
    // Whether views skip their animations: the system's request or the user's preference.
    bool reducedAppMotion() const;
    // Whether the Brand colours take their dark values.
    bool dark() const;

signals:
    void changed();

private:
    void apply();

    Preferences& preferences_;
    const SystemMotion& systemMotion_;
    QString platformStyle_;
    QPalette platformPalette_;
};

} // namespace pelorin
