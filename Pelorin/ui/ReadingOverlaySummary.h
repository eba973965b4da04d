#pragma once

namespace pelorin {

// What the reading-order overlay counts on the page it shows.
struct ReadingOverlaySummary {
    int tagged = 0;
    int untagged = 0;
    int unverified = 0;

    bool operator==(const ReadingOverlaySummary&) const = default;
};

} // namespace pelorin
