#pragma once

#include <array>
#include <string>
#include <vector>

namespace pelorin::test {

// What a PDF font dictionary and descriptor need to embed a TrueType font as a simple font with
// WinAnsiEncoding, read from the font's head, hhea, hmtx, OS/2 and Windows Unicode cmap tables.
// All values are in PDF glyph space (1/1000 em).
struct TrueTypeMetrics {
    static constexpr int firstChar = 32; // space
    static constexpr int lastChar =
        126; // tilde: the printable ASCII range, where WinAnsi = Unicode

    std::vector<int> widths; // advance widths of firstChar..lastChar
    std::array<int, 4> boundingBox{};
    int ascent = 0;
    int descent = 0;
    int capHeight = 0;

    // Throws std::runtime_error when a table the metrics need is missing or cut short.
    static TrueTypeMetrics read(const std::string& fontFile);
};

} // namespace pelorin::test
