#pragma once

#include "core/base/Date.h"
#include "core/base/Uuid.h"
#include "core/json/Json.h"

#include <string>
#include <string_view>

namespace pelorin {

// One piece of evidence an AI client recorded against one review criterion for one exact checked
// output. Shown beside the human review; it never completes a review item. Fixed once made;
// identified by `id`.
struct AgentObservation {
    Uuid id;
    Date date;
    // The client's name; at most 80 characters when made by `create`.
    std::string client;
    // The id of a review catalogue criterion.
    std::string criterionID;
    // The SHA-256 of the checked output the observation is about.
    std::string outputSHA256;
    // The client's evidence; 10 to 4000 characters when made by `create`.
    std::string notes;

    // A new observation made now. Throws AgentFailure "invalid_observation" unless the criterion
    // is in the review catalogue, the notes (untrimmed) have 10 to 4000 characters and the hash
    // has exactly 64 characters. Keeps the first 80 characters of `client`.
    static AgentObservation create(std::string_view client, std::string criterionID,
                                   std::string outputSHA256, std::string notes,
                                   const Clock& clock = SystemClock::shared());

    static AgentObservation fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const AgentObservation& a, const AgentObservation& b);
};

} // namespace pelorin
