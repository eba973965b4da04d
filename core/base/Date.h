#pragma once

#include <compare>
#include <optional>
#include <string>

namespace pelorin {

// A point in time as seconds since 2001-01-01T00:00:00Z (the reference date of project files).
class Date {
public:
    // Seconds between the Unix epoch and the reference date.
    static constexpr double referenceToUnix = 978307200.0;

    constexpr Date() = default;
    explicit constexpr Date(double secondsSinceReference) : seconds_(secondsSinceReference) {}

    static constexpr Date fromUnix(double unixSeconds) {
        return Date(unixSeconds - referenceToUnix);
    }

    constexpr double secondsSinceReference() const { return seconds_; }
    constexpr double unixSeconds() const { return seconds_ + referenceToUnix; }
    constexpr Date adding(double seconds) const { return Date(seconds_ + seconds); }
    constexpr double secondsSince(Date earlier) const { return seconds_ - earlier.seconds_; }

    // ISO 8601 in UTC with whole seconds, e.g. "2026-12-14T08:54:24Z".
    std::string iso8601() const;
    // Reads the form iso8601() writes.
    static std::optional<Date> parseIso8601(const std::string& text);

    friend constexpr auto operator<=>(const Date&, const Date&) = default;

private:
    double seconds_ = 0;
};

// The source of the current time, injectable so tests and models run deterministically.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;
};

class SystemClock final : public Clock {
public:
    Date now() const override;
    static const SystemClock& shared();
};

// A clock that tells the time it was set to, for tests.
class TestClock final : public Clock {
public:
    explicit TestClock(Date start = Date(0)) : now_(start) {}
    Date now() const override { return now_; }
    void set(Date date) { now_ = date; }
    void advance(double seconds) { now_ = now_.adding(seconds); }

private:
    Date now_;
};

} // namespace pelorin
