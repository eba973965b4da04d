#pragma once

#include <cstdint>
#include <string>

namespace pelorin {

// One summary line of one advisory check. Identified by `id`.
struct AdvisoryFinding {
    enum class Outcome { toCheck, nothingFlagged, unavailable, off };

    // The outcome, with the number of items to check for `toCheck`.
    struct State {
        Outcome outcome = Outcome::unavailable;
        std::int64_t items = 0;

        static State toCheck(std::int64_t n) { return {Outcome::toCheck, n}; }
        bool operator==(const State&) const = default;
    };

    std::string id;
    std::string title;
    std::string detail;
    State state;

    // Items to check; 0 for every other outcome.
    std::int64_t count() const;
    // "3 to check", "Nothing flagged", "Not available" or "Off".
    std::string stateLabel() const;

    bool operator==(const AdvisoryFinding&) const = default;
};

} // namespace pelorin
