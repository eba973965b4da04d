#pragma once

#include "core/base/Bytes.h"

#include <charconv>
#include <string_view>

namespace pelorin::test {

// The bytes written as hexadecimal digits, two per byte.
inline Bytes fromHex(std::string_view digits) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        std::uint8_t byte = 0;
        std::from_chars(digits.data() + i, digits.data() + i + 2, byte, 16);
        bytes.push_back(byte);
    }
    return bytes;
}

} // namespace pelorin::test
