/*
 * Makes bytes from a PDF fit for UTF-8 records in two ways. wellFormed replaces what is ill-formed
 * and so loses it, while nameText escapes it, so that nameBytes can restore the exact bytes.
 */
#include "core/base/PdfText.h"

#include "core/base/Hashing.h"
#include "core/base/Text.h"

#include <cstdint>
#include <stdexcept>

namespace pelorin::PdfText {

namespace {

void appendEscaped(std::string& written, unsigned char byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    written += '#';
    written += digits[byte >> 4];
    written += digits[byte & 0x0F];
}

} // namespace

std::string wellFormed(std::string text) {
    // The round trip through UTF-16 puts in the replacement characters; valid text skips it.
    return Text::isValidUtf8(text) ? text : Text::toUtf8(Text::toUtf16(text));
}

std::string nameText(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw std::length_error("The name is too long for Unicode processing.");
    }
    std::string written;
    written.reserve(bytes.size());
    Text::forEachScalar(bytes, [&](std::int32_t c, std::size_t begin, std::size_t end) {
        if (c < 0) {
            // Every byte of an ill-formed sequence is escaped: those after the first are
            // continuation bytes, which start no well-formed sequence.
            for (std::size_t i = begin; i < end; ++i) {
                appendEscaped(written, static_cast<unsigned char>(bytes[i]));
            }
        } else if (c == '#') {
            // The sign itself must be escaped to keep names reversible: "A#41" is written "A#2341"
            // and reads back as "A#41", where the bare form would read back as "AA".
            appendEscaped(written, '#');
        } else {
            written.append(bytes.substr(begin, end - begin));
        }
        return true;
    });
    return written;
}

std::string nameBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound needs both digits inside the text, so a trailing "#4" is copied as it stands.
        const bool escaped = text[i] == '#' && i + 2 < text.size() &&
                             hexDigitValue(text[i + 1]) >= 0 && hexDigitValue(text[i + 2]) >= 0;
        if (escaped) {
            bytes +=
                static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

} // namespace pelorin::PdfText
