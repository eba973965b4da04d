/*
 * Combines several sources of the desktop's motion request into one SystemMotion, passing on their
 * change signals and asking each source afresh whenever reduceMotion() is called.
 */
#include "Pelorin/ui/settings/DesktopMotion.h"

#include "Pelorin/ui/settings/GnomeMotionSetting.h"
#include "Pelorin/ui/settings/KdeMotionSetting.h"

#include <algorithm>

namespace pelorin {

DesktopMotion::DesktopMotion(std::vector<std::unique_ptr<SystemMotion>> settings, QObject* parent)
    : SystemMotion(parent), settings_(std::move(settings)) {
    // Signal is connected to signal, so a change is passed on even when the combined answer stays
    // the same.
    for (const auto& setting : settings_)
        connect(setting.get(), &SystemMotion::changed, this, &SystemMotion::changed);
}

std::unique_ptr<DesktopMotion> DesktopMotion::installed() {
    std::vector<std::unique_ptr<SystemMotion>> settings;
    settings.push_back(std::make_unique<GnomeMotionSetting>());
    settings.push_back(std::make_unique<KdeMotionSetting>(KdeMotionSetting::userConfigFolder()));
    return std::make_unique<DesktopMotion>(std::move(settings));
}

// Stops at the first setting that asks; with no settings the answer is false.
bool DesktopMotion::reduceMotion() const {
    return std::any_of(settings_.begin(), settings_.end(),
                       [](const auto& setting) { return setting->reduceMotion(); });
}

} // namespace pelorin
