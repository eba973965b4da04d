#pragma once

// Turning JSON text into values and values into text.

#include "core/json/Json.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace pelorin::json {

// The nesting depth beyond which untrusted documents are refused.
inline constexpr std::size_t defaultMaxDepth = 256;

// Parses one complete JSON document (UTF-8). Fails with JsonError on malformed text, invalid UTF-8,
// trailing content, or nesting deeper than `maxDepth` arrays and objects; never recurses on the
// input, so a hostile document cannot exhaust the stack.
Value parse(std::string_view text, std::size_t maxDepth = defaultMaxDepth);

// Compact text with keys in the order the record wrote them (engine protocol, project files).
std::string encode(const OrderedValue& value);

// Compact and pretty text with keys sorted by their bytes at every level and slashes unescaped
// (agent replies and evidence reports).
std::string encodeSorted(const OrderedValue& value);
std::string encodeSortedPretty(const OrderedValue& value);

// Compact text with keys sorted by their bytes at every level, every "/" written as "\/" and
// control characters escaped (U+0001 as "\u0001", a line feed as "\n"): the exact bytes a local
// language model receives, on which its byte budgets are counted. Text that is not valid UTF-8
// cannot be written and fails with JsonError.
std::string encodeSortedEscapingSlashes(const OrderedValue& value);

// A record as a report: pretty, keys sorted at every level, slashes unescaped and dates as
// ISO 8601 text in UTC (evidence reports and agent output).
template <class T> std::string encodeReport(const T& record) {
    const ReportDates dates;
    return encodeSortedPretty(write(record));
}

// A finite number in its shortest round-trip form, independent of the locale ("0.5", "3", "1e+21").
std::string formatNumber(double value);

} // namespace pelorin::json
