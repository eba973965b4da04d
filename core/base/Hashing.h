#pragma once

#include "core/base/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// The identity of a byte string everywhere in the system: the SHA-256 digest (FIPS 180-4) as 64
// lowercase hexadecimal digits. Hashes the bytes in place, in one pass.
std::string sha256(ByteView bytes);

// The raw 32-byte SHA-256 digest.
Bytes sha256Digest(ByteView bytes);

// Standard base64 (RFC 4648 section 4) with padding and no line breaks.
std::string base64Encode(ByteView bytes);

// Strict decoding of padded standard base64: only the base64 alphabet, a length that is a multiple
// of four, at most two trailing padding signs and zero unused bits. Anything else gives nothing.
std::optional<Bytes> base64Decode(std::string_view text);

// Unpadded base64url (RFC 4648 section 5): n bytes give ceil(4n/3) characters.
std::string base64URL(ByteView bytes);

// The value of one hexadecimal digit in either case, or -1 for any other character.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Lowercase hexadecimal of any bytes, two digits per byte.
std::string hexLower(ByteView bytes);

} // namespace pelorin
