#pragma once

#include "Pelorin/model/shell/UserActivity.h"
#include "core/base/Date.h"

#include <QGuiApplication>
#include <QObject>

#include <functional>

namespace pelorin {

// The person's activity as this application sees it: an event filter on the whole application
// notes the moment of every keyboard, mouse, wheel, touch and tablet event, and the application
// counts as active while one of its windows has the focus. Input to other applications is not
// seen, so it counts as idleness here. Lives on the GUI thread; filters from construction until
// it goes.
class InputActivity final : public QObject, public UserActivity {
public:
    // The application's state as the desktop reports it.
    using StateSource = std::function<Qt::ApplicationState()>;

    // Starts counting idle time from now, as if the person had just acted.
    explicit InputActivity(const Clock& clock,
                           StateSource state = &QGuiApplication::applicationState,
                           QObject* parent = nullptr);
    ~InputActivity() override;

    double idleSeconds() const override;
    bool applicationActive() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Clock& clock_;
    StateSource state_;
    Date lastInput_;
};

} // namespace pelorin
