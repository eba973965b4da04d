#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin::engine {

// The metrics of a Type 1 font as its Adobe Font Metrics file gives them (glyph space: 1000
// units to the em): what a font descriptor and the /Widths of a font dictionary need.
struct AfmMetrics {
    std::array<double, 4> bbox{};
    double italicAngle = 0;
    double ascent = 0;  // the Ascender, else the top of the bounding box
    double descent = 0; // the Descender, else the bottom of the bounding box
    double capHeight = 0;
    double stemV = 80; // StdVW; 80 when the file does not say
    bool fixedPitch = false;
    std::map<int, double> widthByCode; // by code of the font's built-in encoding
    std::map<std::string, double, std::less<>> widthByName;

    // None when the text holds no character metrics.
    static std::optional<AfmMetrics> parse(std::string_view text);
};

} // namespace pelorin::engine
