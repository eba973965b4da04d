#pragma once

// Long texts for the length limits of drafts and descriptions.

#include <cstddef>
#include <string>

namespace pelorin::test {

// `piece` written `times` times in a row.
inline std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t index = 0; index < times; ++index)
        text += piece;
    return text;
}

} // namespace pelorin::test
