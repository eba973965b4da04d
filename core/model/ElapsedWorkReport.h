#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

struct ActiveWorkRecord;

// The working-time section of an evidence report: the active seconds, the person's own baseline
// with the arithmetic difference to it, and a fixed cautionary statement.
struct ElapsedWorkReport {
    std::int64_t activeSeconds = 0;
    std::optional<std::int64_t> baselineMinutes;
    // The baseline minus the whole minutes worked; positive when less time was used.
    std::optional<std::int64_t> differenceMinutes;
    std::string statement;

    static constexpr std::string_view elapsedStatement =
        "Elapsed active working time recorded on this computer. It is not a measurement of time "
        "saved.";
    static constexpr std::string_view baselineStatement =
        "The baseline was supplied by the person using the app and was not measured. The "
        "difference is arithmetic on that figure, not a verified saving.";

    // The report of `record`. A difference beyond the 64-bit range (from a baseline typed at an
    // extreme value) is clamped to the nearest representable number.
    static ElapsedWorkReport create(const ActiveWorkRecord& record);

    static ElapsedWorkReport fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const ElapsedWorkReport& a, const ElapsedWorkReport& b);
};

} // namespace pelorin
