#include "core/json/Json.h"

#include "core/base/Hashing.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace pelorin::json {

namespace {

// 2^63 and 2^64 are exact doubles; integral doubles below them fit the integer types.
constexpr double twoTo63 = 9223372036854775808.0;
constexpr double twoTo64 = 18446744073709551616.0;

bool isIntegral(double number) {
    return std::isfinite(number) && std::trunc(number) == number;
}

} // namespace

std::string kindName(const Value& value) {
    switch (value.type()) {
    case Value::value_t::null:
        return "null";
    case Value::value_t::object:
        return "an object";
    case Value::value_t::array:
        return "a list";
    case Value::value_t::string:
        return "a text";
    case Value::value_t::boolean:
        return "a Boolean";
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float:
        return "a number";
    default:
        return "an unknown value";
    }
}

void fail(const Path& path, const std::string& problem) {
    throw JsonError(path, problem);
}

void failKind(const Path& path, const Value& value, const char* expected) {
    fail(path, std::string(expected) + " is required here, not " + kindName(value));
}

void failWithin(const JsonError& error, const std::string& step) {
    const std::string& inner = error.path();
    const bool joined = inner.empty() || inner.front() == '[';
    throw JsonError(joined ? step + inner : step + "." + inner, error.problem());
}

ObjectWriter& ObjectWriter::addValue(std::string_view key, OrderedValue value) {
    for (auto& [existing, member] : members_) {
        if (existing == key) {
            member = std::move(value);
            return *this;
        }
    }
    members_.emplace_back(std::string(key), std::move(value));
    return *this;
}

OrderedValue ObjectWriter::take() {
    OrderedValue result = OrderedValue::object();
    auto& entries =
        static_cast<OrderedValue::object_t::Container&>(result.get_ref<OrderedValue::object_t&>());
    entries.reserve(members_.size());
    for (auto& [key, member] : members_)
        entries.emplace_back(std::move(key), std::move(member));
    members_.clear();
    return result;
}

std::string Codec<std::string>::read(const Value& value, const Path& path) {
    if (!value.is_string())
        failKind(path, value, "a text");
    return value.get_ref<const std::string&>();
}

bool Codec<bool>::read(const Value& value, const Path& path) {
    if (!value.is_boolean())
        failKind(path, value, "a Boolean");
    return value.get<bool>();
}

std::int64_t Codec<std::int64_t>::read(const Value& value, const Path& path) {
    switch (value.type()) {
    case Value::value_t::number_integer:
        return value.get<std::int64_t>();
    case Value::value_t::number_unsigned:
        if (value.get<std::uint64_t>() <=
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(value.get<std::uint64_t>());
        }
        fail(path, "this whole number is too large");
    case Value::value_t::number_float: {
        const double number = value.get<double>();
        if (!isIntegral(number))
            fail(path, "a whole number is required here");
        if (number < -twoTo63 || number >= twoTo63)
            fail(path, "this whole number is too large");
        return static_cast<std::int64_t>(number);
    }
    default:
        failKind(path, value, "a whole number");
    }
}

std::uint64_t Codec<std::uint64_t>::read(const Value& value, const Path& path) {
    switch (value.type()) {
    case Value::value_t::number_unsigned:
        return value.get<std::uint64_t>();
    case Value::value_t::number_integer:
        if (value.get<std::int64_t>() >= 0)
            return static_cast<std::uint64_t>(value.get<std::int64_t>());
        fail(path, "a whole number of at least 0 is required here");
    case Value::value_t::number_float: {
        const double number = value.get<double>();
        if (!isIntegral(number))
            fail(path, "a whole number is required here");
        if (number < 0 || number >= twoTo64)
            fail(path, "this whole number is out of range");
        return static_cast<std::uint64_t>(number);
    }
    default:
        failKind(path, value, "a whole number");
    }
}

double Codec<double>::read(const Value& value, const Path& path) {
    if (!value.is_number())
        failKind(path, value, "a number");
    const double number = value.get<double>();
    if (!std::isfinite(number))
        fail(path, "this number is out of range");
    return number;
}

OrderedValue Codec<double>::write(double value) {
    if (!std::isfinite(value))
        fail(Path(), "a number that is not finite cannot be written");
    // Whole numbers in the exactly representable range are written without a fraction ("9", not
    // "9.0"), as the shortest round-trip form gives them.
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    if (isIntegral(value) && std::fabs(value) <= exactLimit &&
        !(value == 0 && std::signbit(value))) {
        return static_cast<std::int64_t>(value);
    }
    return value;
}

float Codec<float>::read(const Value& value, const Path& path) {
    const double number = Codec<double>::read(value, path);
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        fail(path, "this number is out of range");
    }
    return static_cast<float>(number);
}

OrderedValue Codec<float>::write(float value) {
    if (!std::isfinite(value))
        fail(Path(), "a number that is not finite cannot be written");
    // The shortest text that reads back as this float, then the double nearest that text, whose
    // own shortest form is the same text.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0;
    std::from_chars(buffer, written.ptr, widened);
    return Codec<double>::write(widened);
}

namespace {
thread_local bool writesReportDates = false;
} // namespace

ReportDates::ReportDates() : previous_(writesReportDates) {
    writesReportDates = true;
}

ReportDates::~ReportDates() {
    writesReportDates = previous_;
}

Date Codec<Date>::read(const Value& value, const Path& path) {
    return Date(Codec<double>::read(value, path));
}

OrderedValue Codec<Date>::write(Date value) {
    if (writesReportDates) {
        return value.iso8601();
    }
    return Codec<double>::write(value.secondsSinceReference());
}

Uuid Codec<Uuid>::read(const Value& value, const Path& path) {
    const auto uuid = Uuid::parse(Codec<std::string>::read(value, path));
    if (!uuid)
        fail(path, "a UUID is required here");
    return *uuid;
}

SharedBytes Codec<SharedBytes>::read(const Value& value, const Path& path) {
    auto bytes = base64Decode(Codec<std::string>::read(value, path));
    if (!bytes)
        fail(path, "padded base64 text is required here");
    return SharedBytes(std::move(*bytes));
}

OrderedValue Codec<SharedBytes>::write(const SharedBytes& value) {
    return base64Encode(value.view());
}

} // namespace pelorin::json
