#pragma once

#include "core/json/Json.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// Reads the optional arguments of a tool call whose arguments passed the tool's schema. A value
// of another kind than asked for counts as absent, so a tool passes over it.
namespace AgentArguments {

// An integral number (3 and 3.0 alike) that fits 64 bits.
inline std::optional<std::int64_t> integer(const json::Value& arguments, std::string_view key) {
    const auto found = arguments.find(key);
    if (found == arguments.end() || !found->is_number() || found->is_boolean())
        return std::nullopt;
    if (found->is_number_unsigned())
        return found->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)
                   ? std::optional<std::int64_t>(
                         static_cast<std::int64_t>(found->get<std::uint64_t>()))
                   : std::nullopt;
    if (found->is_number_integer())
        return found->get<std::int64_t>();
    const double value = found->get<double>();
    if (!std::isfinite(value) || value != std::nearbyint(value) || std::fabs(value) > 9.0e18)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

inline std::optional<std::string> text(const json::Value& arguments, std::string_view key) {
    const auto found = arguments.find(key);
    if (found == arguments.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

inline std::optional<bool> boolean(const json::Value& arguments, std::string_view key) {
    const auto found = arguments.find(key);
    if (found == arguments.end() || !found->is_boolean())
        return std::nullopt;
    return found->get<bool>();
}

} // namespace AgentArguments
} // namespace pelorin
