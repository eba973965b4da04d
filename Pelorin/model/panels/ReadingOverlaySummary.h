#pragma once

namespace pelorin {

// What the reading-order overlay found on the page it shows.
struct ReadingOverlaySummary {
    int tagged = 0;     // distinct tag ids among the page's regions
    int untagged = 0;   // regions of no tag
    int unverified = 0; // entries of the page that could not be placed; they are not drawn

    bool operator==(const ReadingOverlaySummary&) const = default;
};

} // namespace pelorin
