#pragma once

#include <charconv>
#include <string>

namespace pelorin::validator {

// The decimal digits of an integer, independent of the locale.
inline std::string decimal(long long value) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

} // namespace pelorin::validator
