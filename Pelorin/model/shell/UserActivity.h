#pragma once

namespace pelorin {

// What the periodic work asks about the person using the application: the main window answers
// from its input-event filter and the application state, tests answer as they please.
class UserActivity {
public:
    virtual ~UserActivity() = default;
    // Seconds since the person's last keyboard, pointer or other input event.
    virtual double idleSeconds() const = 0;
    // Whether the application is the active one (one of its windows has the focus).
    virtual bool applicationActive() const = 0;
};

} // namespace pelorin
