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

// The shortest decimal text that reads back as the number ("722", "722.5").
inline std::string shortDecimal(double value) {
    char digits[32];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

} // namespace pelorin::validator
