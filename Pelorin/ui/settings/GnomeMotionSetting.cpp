#include "Pelorin/ui/settings/GnomeMotionSetting.h"

#include <csignal>

#include <sys/prctl.h>

namespace pelorin {

namespace {

const QStringList setting{QStringLiteral("org.gnome.desktop.interface"),
                          QStringLiteral("enable-animations")};
constexpr int readLimitMs = 2000;
// A line is a few dozen bytes; anything longer without an end is not the setting's.
constexpr qsizetype longestLine = 4096;

} // namespace

GnomeMotionSetting::GnomeMotionSetting(const QString& program, QObject* parent)
    : SystemMotion(parent) {
    // The value at launch decides the first window's entrance, so it is read before going on.
    QProcess get;
    get.setStandardErrorFile(QProcess::nullDevice());
    get.start(program, QStringList{QStringLiteral("get")} + setting);
    if (get.waitForFinished(readLimitMs) && get.exitStatus() == QProcess::NormalExit &&
        get.exitCode() == 0)
        reduce_ = reduceFrom(get.readAllStandardOutput()).value_or(false);
    else
        get.kill();

    // Changes arrive one line each for as long as the monitor runs; it ends with Pelorin.
    monitor_.setStandardErrorFile(QProcess::nullDevice());
    monitor_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    connect(&monitor_, &QProcess::readyReadStandardOutput, this, &GnomeMotionSetting::readMonitor);
    monitor_.start(program, QStringList{QStringLiteral("monitor")} + setting);
}

GnomeMotionSetting::~GnomeMotionSetting() {
    monitor_.disconnect(this);
    monitor_.kill();
    monitor_.waitForFinished(readLimitMs);
}

std::optional<bool> GnomeMotionSetting::reduceFrom(QByteArray line) {
    line = line.trimmed();
    const QByteArray prefix = setting.last().toLatin1() + ':';
    if (line.startsWith(prefix))
        line = line.mid(prefix.size()).trimmed();
    if (line == "false")
        return true;
    if (line == "true")
        return false;
    return std::nullopt;
}

void GnomeMotionSetting::readMonitor() {
    partial_ += monitor_.readAllStandardOutput();
    qsizetype end = 0;
    while ((end = partial_.indexOf('\n')) >= 0) {
        const std::optional<bool> reduce = reduceFrom(partial_.left(end));
        partial_.remove(0, end + 1);
        if (reduce && *reduce != reduce_) {
            reduce_ = *reduce;
            emit changed();
        }
    }
    if (partial_.size() > longestLine)
        partial_.clear();
}

} // namespace pelorin
