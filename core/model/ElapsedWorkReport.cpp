#include "core/model/ElapsedWorkReport.h"

#include "core/base/TextEquality.h"
#include "core/model/ActiveWorkRecord.h"

#include <limits>

namespace pelorin {
namespace {

// a - b, clamped to the 64-bit range instead of overflowing.
std::int64_t clampedDifference(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return a < b ? std::numeric_limits<std::int64_t>::min()
                 : std::numeric_limits<std::int64_t>::max();
}

} // namespace

ElapsedWorkReport ElapsedWorkReport::create(const ActiveWorkRecord& record) {
    ElapsedWorkReport report;
    report.activeSeconds = record.seconds;
    report.baselineMinutes = record.baselineMinutes;
    report.statement = elapsedStatement;
    if (record.baselineMinutes) {
        report.differenceMinutes = clampedDifference(*record.baselineMinutes, record.seconds / 60);
        report.statement += ' ';
        report.statement += baselineStatement;
    }
    return report;
}

ElapsedWorkReport ElapsedWorkReport::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::int64_t>("activeSeconds"),
            reader.optional<std::int64_t>("baselineMinutes"),
            reader.optional<std::int64_t>("differenceMinutes"),
            reader.required<std::string>("statement")};
}

json::OrderedValue ElapsedWorkReport::toJson() const {
    return json::ObjectWriter()
        .add("activeSeconds", activeSeconds)
        .add("baselineMinutes", baselineMinutes)
        .add("differenceMinutes", differenceMinutes)
        .add("statement", statement)
        .take();
}

bool operator==(const ElapsedWorkReport& a, const ElapsedWorkReport& b) {
    return a.activeSeconds == b.activeSeconds && a.baselineMinutes == b.baselineMinutes &&
           a.differenceMinutes == b.differenceMinutes &&
           TextEquality::equal(a.statement, b.statement);
}

} // namespace pelorin
