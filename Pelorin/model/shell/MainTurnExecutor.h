#pragma once

#include "Pelorin/model/shell/Executor.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace pelorin {

// Runs work in a later turn of the event loop of `context`'s thread (the GUI thread for the
// application's models); work posted after `context` is gone is dropped.
class MainTurnExecutor final : public Executor {
public:
    explicit MainTurnExecutor(QObject* context) : context_(context) {}

    void post(std::function<void()> work) override {
        if (context_)
            QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
    }

private:
    QPointer<QObject> context_;
};

} // namespace pelorin
