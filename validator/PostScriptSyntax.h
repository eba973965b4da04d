#pragma once

#include <cstddef>
#include <string_view>

namespace pelorin::validator {

// Character classes and strings of the PostScript syntax that font programs, CMaps and PDF
// objects are written in.
namespace PostScriptSyntax {

inline bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

// The offset just past the literal string that starts with "(" at `at`: past its balancing
// ")", with escaped characters skipped; the end of the data when it is not closed.
inline std::size_t afterLiteralString(std::string_view data, std::size_t at) {
    int depth = 0;
    while (at < data.size()) {
        const char c = data[at++];
        if (c == '\\') {
            ++at;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return at;
        }
    }
    return data.size();
}

} // namespace PostScriptSyntax

} // namespace pelorin::validator
