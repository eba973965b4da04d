/*
 * Cuts a Type 1 font file at two offsets, after the line end behind eexec and before the trailing
 * zeros, and keeps the bytes whole, so the three lengths add up to the size of the data.
 */
#include "engine/repair/Type1Program.h"

#include <string_view>

namespace pelorin::engine {

std::optional<Type1Program> Type1Program::split(const std::string& file) {
    constexpr std::string_view eexec = "eexec";
    auto clear = file.find(eexec);
    if (clear == std::string::npos) {
        return std::nullopt;
    }
    clear += eexec.size();
    while (clear < file.size() && (file[clear] == '\r' || file[clear] == '\n')) {
        ++clear;
    }
    const auto mark = file.rfind("cleartomark");
    if (mark == std::string::npos || mark < clear) {
        return std::nullopt;
    }
    auto trailer = mark;
    // Walks back from cleartomark; with clear at 100, the zeros starting at 900 and a file of 1500
    // bytes, the lengths are 100, 800 and 600.
    while (trailer > clear &&
           std::string_view("0\r\n \t").find(file[trailer - 1]) != std::string_view::npos) {
        --trailer;
    }
    if (trailer == clear) {
        return std::nullopt;
    }
    return Type1Program{file, clear, trailer - clear, file.size() - trailer};
}

} // namespace pelorin::engine
