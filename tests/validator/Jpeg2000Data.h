#pragma once

#include <cstdint>
#include <string>
#include <vector>

// JPEG 2000 data for tests, written box by box (ISO 15444-1, Annex I): only the headers, with a
// codestream of its first two markers.
namespace pelorin::test::Jpeg2000Data {

inline std::string bigEndian(std::uint64_t value, int bytes) {
    std::string text;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        text += static_cast<char>((value >> shift) & 0xFF);
    }
    return text;
}

inline std::string box(const std::string& type, const std::string& content) {
    return bigEndian(8 + content.size(), 4) + type + content;
}

// A colour specification box: METH, PREC 0, APPROX and, for METH 1, EnumCS.
inline std::string colour(int method, int approximation, std::uint32_t space = 16) {
    std::string content = {static_cast<char>(method), 0, static_cast<char>(approximation)};
    return box("colr", content + (method == 1 ? bigEndian(space, 4) : std::string("ICC")));
}

// The image header box of a 1 x 1 image: NC `channels`, BPC `bits` (depth less one; 255 when
// the channels differ).
inline std::string imageHeader(int channels, int bits) {
    return box("ihdr", bigEndian(1, 4) + bigEndian(1, 4) +
                           bigEndian(static_cast<unsigned>(channels), 2) + static_cast<char>(bits) +
                           std::string("\x07\x00\x00", 3));
}

// A JP2 file whose header box holds `headerBoxes` (the image header box first).
inline std::string file(const std::string& headerBoxes) {
    return box("jP  ", "\r\n\x87\n") + box("ftyp", std::string("jp2 \0\0\0\0jp2 ", 12)) +
           box("jp2h", headerBoxes) + box("jp2c", "\xFF\x4F\xFF\x51");
}

// A JP2 file of three 8-bit channels in sRGB (enumerated colour space 16).
inline std::string srgb() {
    return file(imageHeader(3, 7) + colour(1, 0));
}

} // namespace pelorin::test::Jpeg2000Data
