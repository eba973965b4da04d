#pragma once

#include "Pelorin/ui/settings/SystemMotion.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <optional>

namespace pelorin {

// GNOME's "enable-animations" (org.gnome.desktop.interface), read through gsettings when Pelorin
// starts and followed with "gsettings monitor" while it runs. Animations stay on when it cannot be
// read: another desktop, no gsettings, no such schema.
class GnomeMotionSetting final : public SystemMotion {
    Q_OBJECT

public:
    explicit GnomeMotionSetting(const QString& program = QStringLiteral("gsettings"),
                                QObject* parent = nullptr);
    ~GnomeMotionSetting() override;

    bool reduceMotion() const override { return reduce_; }

    // Whether a line of gsettings ("false", or "enable-animations: false" from the monitor) asks
    // for less motion; nothing for a line that is not the setting's value.
    static std::optional<bool> reduceFrom(QByteArray line);

private:
    void readMonitor();

    QProcess monitor_;
    QByteArray partial_;
    bool reduce_ = false;
};

} // namespace pelorin
