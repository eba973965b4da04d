#pragma once

// Doubles of the platform facilities the windows use.

#include "Pelorin/ui/settings/SystemMotion.h"
#include "Pelorin/ui/widgets/Announcer.h"

#include <QStringList>

namespace pelorin::test {

class RecordingAnnouncer final : public Announcer {
public:
    QStringList said;
    void announce(const QString& message) override { said.append(message); }
};

class FixedSystemMotion final : public SystemMotion {
public:
    bool reduce = false;
    bool reduceMotion() const override { return reduce; }
    // The desktop's setting changes while the application runs.
    void change(bool reduceNow) {
        reduce = reduceNow;
        emit changed();
    }
};

} // namespace pelorin::test
