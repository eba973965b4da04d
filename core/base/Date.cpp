/*
 * Turns a Date into fixed 20-character UTC text and back, and reads the system clock. Writing
 * splits the Unix time into a whole day and a time of day; reading checks the layout and the
 * calendar day before joining the two again. Fractions of a second do not survive the text form.
 */
#include "core/base/Date.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

namespace pelorin {

namespace {

void appendPadded(std::string& text, long long value, int width) {
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    // The digits are already in the buffer, so only the missing zeros go first: 7 at width 2 gives
    // "07". A longer value is not cut.
    for (auto length = end - buffer; length < width; ++length)
        text += '0';
    text.append(buffer, end);
}

bool readNumber(const std::string& text, std::size_t at, std::size_t width, int& value) {
    if (at + width > text.size())
        return false;
    const char* first = text.data() + at;
    // from_chars stops quietly at the first character that does not fit, so the end is compared
    // too; otherwise "1:" would pass as 1.
    const auto [end, error] = std::from_chars(first, first + width, value);
    return error == std::errc() && end == first + width;
}

} // namespace

std::string Date::iso8601() const {
    using namespace std::chrono;
    // Dates read from files may be anything; keep the text within years 0001 to 9999.
    constexpr double earliest = -62135596800.0; // 0001-01-01T00:00:00Z
    constexpr double latest = 253402300799.0;   // 9999-12-31T23:59:59Z
    // std::clamp hands NaN through unchanged and casting it to an integer is undefined, so a
    // number that is not finite becomes 1970-01-01T00:00:00Z.
    const double wanted = std::isfinite(unixSeconds()) ? unixSeconds() : 0.0;
    const auto unix = static_cast<long long>(std::floor(std::clamp(wanted, earliest, latest)));
    const sys_seconds instant{seconds(unix)};
    // Rounding down keeps the time of day non-negative before 1970: -1 second is day -1 plus 86399
    // seconds, 23:59:59.
    const auto day = floor<days>(instant);
    const year_month_day calendar{day};
    const hh_mm_ss clock{instant - day};
    std::string text;
    appendPadded(text, static_cast<int>(calendar.year()), 4);
    text += '-';
    appendPadded(text, static_cast<unsigned>(calendar.month()), 2);
    text += '-';
    appendPadded(text, static_cast<unsigned>(calendar.day()), 2);
    text += 'T';
    appendPadded(text, clock.hours().count(), 2);
    text += ':';
    appendPadded(text, clock.minutes().count(), 2);
    text += ':';
    appendPadded(text, clock.seconds().count(), 2);
    text += 'Z';
    return text;
}

std::optional<Date> Date::parseIso8601(const std::string& text) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z' || !readNumber(text, 0, 4, y) ||
        !readNumber(text, 5, 2, mo) || !readNumber(text, 8, 2, d) || !readNumber(text, 11, 2, h) ||
        !readNumber(text, 14, 2, mi) || !readNumber(text, 17, 2, s) || h > 23 || mi > 59 ||
        s > 59) {
        return std::nullopt;
    }
    const year_month_day calendar{year(y), month(static_cast<unsigned>(mo)),
                                  day(static_cast<unsigned>(d))};
    // Without this check sys_days would carry 2026-02-30 over to 2 March.
    if (!calendar.ok())
        return std::nullopt;
    const auto unix = sys_days(calendar).time_since_epoch() + hours(h) + minutes(mi) + seconds(s);
    return fromUnix(static_cast<double>(duration_cast<seconds>(unix).count()));
}

Date SystemClock::now() const {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    return Date::fromUnix(duration<double>(since).count());
}

const SystemClock& SystemClock::shared() {
    static const SystemClock clock;
    return clock;
}

} // namespace pelorin
