#pragma once

#include <qpdf/QPDFObjGen.hh>

#include <charconv>
#include <optional>
#include <string_view>

namespace pelorin::engine {

// The object named by an id of the form "<obj> <gen>" (as ObjectValues::reference writes it);
// nothing for any other text.
inline std::optional<QPDFObjGen> parseReference(std::string_view id) {
    const auto space = id.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    int object = 0;
    int generation = 0;
    const auto* end = id.data() + id.size();
    const auto first = std::from_chars(id.data(), id.data() + space, object);
    const auto second = std::from_chars(id.data() + space + 1, end, generation);
    if (first.ec != std::errc() || first.ptr != id.data() + space || second.ec != std::errc() ||
        second.ptr != end || object <= 0 || generation < 0) {
        return std::nullopt;
    }
    return QPDFObjGen(object, generation);
}

} // namespace pelorin::engine
