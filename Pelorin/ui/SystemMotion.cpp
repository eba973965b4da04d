/*
 * Asks gsettings for the animation setting in the constructor, which blocks the calling thread
 * while it waits.
 */
#include "Pelorin/ui/SystemMotion.h"

#include <QProcess>

namespace pelorin {

namespace {

constexpr int readLimitMs = 2000;

} // namespace

GnomeSystemMotion::GnomeSystemMotion() {
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"),
                    {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                     QStringLiteral("enable-animations")});
    if (!gsettings.waitForFinished(readLimitMs) || gsettings.exitStatus() != QProcess::NormalExit ||
        gsettings.exitCode() != 0) {
        gsettings.kill();
        return;
    }
    // The output ends in a newline, hence the trimming. The meaning is inverted: "false" for
    // animations gives true for reduced motion.
    reduce_ = gsettings.readAllStandardOutput().trimmed() == "false";
}

} // namespace pelorin
