#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pelorin {

struct ActiveWorkRecord;

// Formatting of working time for the working-time panel and the report.
namespace ActiveWork {

// "Under 1 min" below a minute (negative values included), "<m> min" below an hour, otherwise
// "<h> h <m> min".
std::string formatted(std::int64_t seconds);

// The whole minutes worked against the person's baseline: "Same as your figure of <B> min", or
// "<|D|> min over|under your figure of <B> min". Nothing without a baseline.
std::optional<std::string> baselineComparison(const ActiveWorkRecord& record);

} // namespace ActiveWork
} // namespace pelorin
