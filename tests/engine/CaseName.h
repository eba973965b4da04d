#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace pelorin::test {

// A test-case name GoogleTest accepts, from a readable description or a file name: every
// character other than an ASCII letter or digit becomes an underscore.
inline std::string caseName(std::string_view description) {
    std::string name;
    for (const char c : description) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

} // namespace pelorin::test
