#pragma once

#include <cstdint>
#include <string>

namespace pelorin {

// One text line that the contrast measurement found effectively invisible: painted in, or nearly
// in, the colour behind it. Screen readers may still read it. Identified by `id`.
struct HiddenLine {
    // Unique within one measurement: the page number, a colon and the line number ("3:17").
    std::string id;
    // 1-based page number.
    std::int64_t page = 0;
    // The line's words joined by single spaces.
    std::string text;

    bool operator==(const HiddenLine&) const = default;
};

} // namespace pelorin
