#pragma once

#include "Pelorin/model/shell/ThreadPoolExecutor.h"
#include "Pelorin/ui/settings/SystemMotion.h"

#include <QFileSystemWatcher>
#include <QString>

namespace pelorin {

// KDE's animation speed: "AnimationDurationFactor" in the [KDE] group of kdeglobals, where 0 is
// "instant". The file is read when Pelorin starts and again, off the GUI thread, whenever it
// changes in the configuration folder while Pelorin runs.
class KdeMotionSetting final : public SystemMotion {
    Q_OBJECT

public:
    // `configFolder` holds kdeglobals: $XDG_CONFIG_HOME, or ~/.config (`userConfigFolder()`).
    explicit KdeMotionSetting(const QString& configFolder, QObject* parent = nullptr);

    static QString userConfigFolder();

    bool reduceMotion() const override { return reduce_; }

    // Whether the kdeglobals file at `path` makes animations instant; false when it does not
    // exist, cannot be read or does not say.
    static bool instant(const QString& path);

private:
    void watch();
    void reread();

    QString path_;
    QFileSystemWatcher watcher_;
    ThreadPoolExecutor executor_;
    bool reduce_ = false;
    // One read at a time, so the last change always decides; a change during a read reads again.
    bool reading_ = false;
    bool again_ = false;
};

} // namespace pelorin
