#pragma once

#include "core/json/Json.h"
#include "core/model/ElapsedWorkReport.h"

#include <cstdint>
#include <optional>

namespace pelorin {

// What a project stores of its working time. A new record keeps working time out of reports
// until the person switches it on. The record enforces no bounds.
struct ActiveWorkRecord {
    // Accumulated seconds of active work.
    std::int64_t seconds = 0;
    // The person's own estimate, in minutes, of how long the job used to take.
    std::optional<std::int64_t> baselineMinutes;
    // Whether the time may appear in reports.
    bool includeInReports = false;

    // The report section, or nothing while the time is kept out of reports.
    std::optional<ElapsedWorkReport> exportReport() const;

    static ActiveWorkRecord fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const ActiveWorkRecord&, const ActiveWorkRecord&) = default;
};

} // namespace pelorin
