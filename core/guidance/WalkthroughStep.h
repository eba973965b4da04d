#pragma once

#include <string>

namespace pelorin {

// One step of the guided first document: what its button does (also the step's identity), its
// short name, a sentence or two of explanation and the label of its button. A plain value.
struct WalkthroughStep {
    enum class Action { openSample, showIssues, showRepair, validate, review };

    Action action = Action::openSample;
    std::string title;
    std::string detail;
    std::string button;

    bool operator==(const WalkthroughStep&) const = default;
};

} // namespace pelorin
