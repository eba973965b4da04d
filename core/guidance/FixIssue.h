#pragma once

#include "core/guidance/FixTool.h"

#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// One entry of the guided fix queue: what still stands between the document and a checked,
// reviewed output, and the tool that repairs it. Identified by `id`; a plain value.
struct FixIssue {
    enum class State { failing, humanReview, advisory };

    // A kind prefix ("check:", "rule:", "review:", `advisoryPrefix`) and the identifier of what
    // the issue is about, or `incompleteValidation`.
    std::string id;
    std::string title;
    std::string detail;
    // "Independent validation", "Document check", "Recorded review" or "Advisory check".
    std::string source;
    State state = State::failing;
    FixTool tool;
    // The tool is of use only once the document has been validated; the queue does not open it.
    bool needsValidation = false;

    static constexpr std::string_view incompleteValidation = "validation:incomplete";
    static constexpr std::string_view advisoryPrefix = "advisory:";

    // "Failing", "Needs human review" or "Advisory".
    static std::string_view rawValue(State state);
    // The state whose raw value is exactly `raw`; none for any other text.
    static std::optional<State> stateNamed(std::string_view raw);

    bool operator==(const FixIssue&) const = default;
};

} // namespace pelorin
