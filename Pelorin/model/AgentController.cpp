/*
 * Keeps the agent switches and announces real changes, all through publish().
 */
#include "Pelorin/model/AgentController.h"

namespace pelorin {

void AgentController::setEnabled(bool value) {
    publish(enabled_, value, &AgentController::enabledChanged);
    if (!value)
        setAllowContent(false);
    // Passed on even when enabled_ already had this value, so a model set later is brought in line
    // by the next call.
    if (editor_)
        editor_->setAgentControlEnabled(value);
}

void AgentController::setAllowContent(bool value) {
    publish(allowContent_, value, &AgentController::allowContentChanged);
}

void AgentController::setShowControls(bool value) {
    publish(showControls_, value, &AgentController::showControlsChanged);
}

void AgentController::publish(bool& field, bool value, void (AgentController::*changed)()) {
    if (field == value)
        return;
    // Stored before the signal, so a slot reading the property sees the new value.
    field = value;
    emit(this->*changed)();
}

} // namespace pelorin
