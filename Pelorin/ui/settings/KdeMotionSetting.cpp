#include "Pelorin/ui/settings/KdeMotionSetting.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <utility>

namespace pelorin {

KdeMotionSetting::KdeMotionSetting(const QString& configFolder, QObject* parent)
    : SystemMotion(parent), path_(QDir(configFolder).filePath(QStringLiteral("kdeglobals"))),
      reduce_(instant(path_)) {
    // KDE saves by writing a new file and renaming it over the old one, which the folder sees;
    // an edit in place is seen by the file's own watch.
    if (QFileInfo(configFolder).isDir())
        watcher_.addPath(configFolder);
    watch();
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &KdeMotionSetting::reread);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &KdeMotionSetting::reread);
}

QString KdeMotionSetting::userConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool KdeMotionSetting::instant(const QString& path) {
    if (!QFileInfo(path).isFile())
        return false;
    const QSettings kdeglobals(path, QSettings::IniFormat);
    bool number = false;
    const double factor =
        kdeglobals.value(QStringLiteral("KDE/AnimationDurationFactor")).toDouble(&number);
    return number && factor <= 0.0;
}

void KdeMotionSetting::watch() {
    if (!watcher_.files().contains(path_) && QFileInfo(path_).isFile())
        watcher_.addPath(path_);
}

void KdeMotionSetting::reread() {
    if (std::exchange(reading_, true)) {
        again_ = true;
        return;
    }
    watch();
    detached(executor_, [path = path_] { return instant(path); }).then(this, [this](bool reduce) {
        reading_ = false;
        if (reduce != reduce_) {
            reduce_ = reduce;
            emit changed();
        }
        if (std::exchange(again_, false))
            reread();
    });
}

} // namespace pelorin
