#pragma once

namespace pelorin::validator {

// Character classes of the PostScript syntax that font programs and CMaps are written in.
namespace PostScriptSyntax {

inline bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

} // namespace PostScriptSyntax

} // namespace pelorin::validator
