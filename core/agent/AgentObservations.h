#pragma once

#include "core/base/Date.h"
#include "core/model/AgentObservation.h"

#include <string>
#include <string_view>

namespace pelorin::AgentObservations {

// A new observation made now from what an AI client sent. Throws AgentFailure
// "invalid_observation" unless the criterion is in the review catalogue, the notes (untrimmed)
// have 10 to 4000 characters and the hash has exactly 64 characters. Keeps the first 80
// characters of `client`.
AgentObservation create(std::string_view client, std::string criterionID, std::string outputSHA256,
                        std::string notes, const Clock& clock = SystemClock::shared());

} // namespace pelorin::AgentObservations
