#include "core/model/ActiveWork.h"

#include "core/model/ActiveWorkRecord.h"

namespace pelorin::ActiveWork {

std::string formatted(std::int64_t seconds) {
    if (seconds < 60)
        return "Under 1 min";
    if (seconds < 3600)
        return std::to_string(seconds / 60) + " min";
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds / 60 % 60) + " min";
}

std::optional<std::string> baselineComparison(const ActiveWorkRecord& record) {
    if (!record.baselineMinutes)
        return std::nullopt;
    const std::int64_t baseline = *record.baselineMinutes;
    const std::int64_t worked = record.seconds / 60;
    const std::string figure = " your figure of " + std::to_string(baseline) + " min";
    if (baseline == worked)
        return "Same as" + figure;
    // The distance between two 64-bit integers always fits 64 unsigned bits, so a baseline typed
    // at an extreme value is reported exactly instead of overflowing.
    const bool over = baseline < worked;
    const auto low = static_cast<std::uint64_t>(over ? baseline : worked);
    const auto high = static_cast<std::uint64_t>(over ? worked : baseline);
    return std::to_string(high - low) + " min " + (over ? "over" : "under") + figure;
}

} // namespace pelorin::ActiveWork
