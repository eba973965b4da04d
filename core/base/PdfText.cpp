#include "core/base/PdfText.h"

#include "core/base/Hashing.h"
#include "core/base/Text.h"

#include <unicode/utf8.h>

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
    return Text::isValidUtf8(text) ? text : Text::toUtf8(Text::toUtf16(text));
}

std::string nameText(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw std::length_error("The name is too long for Unicode processing.");
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    std::string written;
    written.reserve(bytes.size());
    std::int32_t next = 0;
    while (next < length) {
        const std::int32_t begin = next;
        UChar32 c = 0;
        U8_NEXT(data, next, length, c);
        if (c < 0) {
            // Only the first byte of an ill-formed sequence is escaped here; the bytes after
            // it are read again, as they may start a well-formed sequence.
            next = begin + 1;
            appendEscaped(written, data[begin]);
        } else if (c == '#') {
            appendEscaped(written, '#');
        } else {
            written.append(bytes.substr(static_cast<std::size_t>(begin),
                                        static_cast<std::size_t>(next - begin)));
        }
    }
    return written;
}

std::string nameBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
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
