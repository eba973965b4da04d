#pragma once

#include <charconv>
#include <cstdint>
#include <string>

// Locale-independent number texts for the engine's ids and sentences.
namespace pelorin::engine::Numbers {

inline std::string integer(std::int64_t value) {
    char digits[24];
    return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

} // namespace pelorin::engine::Numbers
