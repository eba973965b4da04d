#pragma once

#include "core/base/Date.h"
#include "core/base/Uuid.h"
#include "core/json/Json.h"

#include <string>

namespace pelorin {

// One piece of evidence an AI client recorded against one review criterion for one exact checked
// output. Shown beside the human review; it never completes a review item. Fixed once made;
// identified by `id`.
struct AgentObservation {
    Uuid id;
    Date date;
    // The client's name; at most 80 characters when made by `AgentObservations::create`.
    std::string client;
    // The id of a review catalogue criterion.
    std::string criterionID;
    // The SHA-256 of the checked output the observation is about.
    std::string outputSHA256;
    // The client's evidence; 10 to 4000 characters when made by `AgentObservations::create`.
    std::string notes;

    static AgentObservation fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const AgentObservation& a, const AgentObservation& b);
};

} // namespace pelorin
