#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::validator {

// How one indirect object is written in the bytes of the file (ISO 32000-1, 7.3.10 and 7.3.8;
// ISO 19005-1, 6.1.6 to 6.1.8): the spacing of "N G obj" and "endobj", the keywords around
// stream data and its real length, and the hexadecimal strings and names it holds.
struct ObjectSyntax {
    // The object number is preceded by an EOL marker, number, generation and "obj" are each
    // separated by a single white-space character, "obj" is followed by an EOL marker, and
    // "endobj" is preceded and followed by one.
    bool spacingValid = false;
    bool isStream = false;
    // "stream" is followed by CR LF or by LF alone; "endstream" is preceded by an EOL marker.
    bool streamKeywordsValid = false;
    // The bytes after the EOL of "stream" and before the EOL that precedes "endstream" (the
    // declared /Length when "endstream" follows where it says the data ends); -1 when
    // "endstream" is not found.
    long long streamDataLength = -1;

    struct HexString {
        std::size_t digits = 0; // non-white-space characters
        bool onlyHexDigits = true;
    };
    std::vector<HexString> hexStrings;
    // Names whose bytes (after #xx escapes) are no UTF-8 text, as written.
    std::vector<std::string> nonUtf8Names;

    // Reads the object at `offset` of `bytes` (or after the white space found there), looking
    // no further than `end` (the next object's offset or the end of the file); `declaredLength`
    // is the stream's /Length, if any.
    static ObjectSyntax read(std::string_view bytes, std::size_t offset, std::size_t end,
                             std::optional<long long> declaredLength = std::nullopt);
    // Reads the strings and names of decoded content stream data (ISO 32000-1, 7.8.2), skipping
    // the data of inline images.
    static ObjectSyntax readContent(std::string_view data);
};

} // namespace pelorin::validator
