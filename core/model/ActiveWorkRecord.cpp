/*
 * Converts a working-time record to and from JSON and yields its report section only when the
 * person has opted in.
 */
#include "core/model/ActiveWorkRecord.h"

namespace pelorin {

std::optional<ElapsedWorkReport> ActiveWorkRecord::exportReport() const {
    if (!includeInReports)
        return std::nullopt;
    return ElapsedWorkReport::create(*this);
}

ActiveWorkRecord ActiveWorkRecord::fromJson(const json::ObjectReader& reader) {
    // These values fill the aggregate by position, so their order must match the order in which
    // the fields are declared.
    return {reader.required<std::int64_t>("seconds"),
            reader.optional<std::int64_t>("baselineMinutes"),
            reader.required<bool>("includeInReports")};
}

json::OrderedValue ActiveWorkRecord::toJson() const {
    return json::ObjectWriter()
        .add("seconds", seconds)
        .add("baselineMinutes", baselineMinutes)
        .add("includeInReports", includeInReports)
        .take();
}

} // namespace pelorin
