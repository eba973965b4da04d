#include "core/agent/AgentFailure.h"

namespace pelorin {

json::Value AgentFailure::object() const {
    return {{"error", {{"code", code}, {"message", message}}}};
}

} // namespace pelorin
