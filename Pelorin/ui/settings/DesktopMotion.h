#pragma once

#include "Pelorin/ui/settings/SystemMotion.h"

#include <memory>
#include <vector>

namespace pelorin {

// The desktop's request for less motion from every setting Pelorin reads (GNOME's and KDE's):
// any one of them asking is enough, and a change of any one is a change.
class DesktopMotion final : public SystemMotion {
    Q_OBJECT

public:
    explicit DesktopMotion(std::vector<std::unique_ptr<SystemMotion>> settings,
                           QObject* parent = nullptr);
    // GNOME's setting through gsettings and KDE's in the user's kdeglobals.
    static std::unique_ptr<DesktopMotion> installed();

    bool reduceMotion() const override;

private:
    std::vector<std::unique_ptr<SystemMotion>> settings_;
};

} // namespace pelorin
