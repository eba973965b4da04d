#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace pelorin::engine {

// A Type 1 font program as a PDF embeds it (/FontFile): its clear-text part up to and including
// "eexec" and its end of line, the encrypted binary part, and the trailer of zeros and
// "cleartomark", with the length of each.
struct Type1Program {
    std::string data;
    std::size_t length1 = 0;
    std::size_t length2 = 0;
    std::size_t length3 = 0;

    // From a font file in the binary form that .t1 files hold (not the segmented PFB form);
    // none when it has no encrypted part.
    static std::optional<Type1Program> split(const std::string& file);
};

} // namespace pelorin::engine
