#pragma once

#include <QObject>

namespace pelorin {

// The desktop's own request for less motion, which the person may change while Pelorin runs.
class SystemMotion : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool reduceMotion() const = 0;

signals:
    // The request may have changed; read `reduceMotion()` again.
    void changed();
};

} // namespace pelorin
