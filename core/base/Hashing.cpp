/*
 * Computes SHA-256 digests through OpenSSL and writes bytes as hexadecimal, base64 or base64url
 * text. The hexadecimal digest is built on the raw one, and base64url rewrites the padded base64
 * text. Decoding is the strict inverse of base64Encode and yields nothing for text that the
 * encoder could not have written.
 */
#include "core/base/Hashing.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace pelorin {

namespace {

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The position of `c` in `alphabet`, or -1. The padding sign gives -1 as well, which is how the
// decoder refuses "=" in the middle of a text.
int alphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

Bytes sha256Digest(ByteView bytes) {
    // The unique_ptr frees the context on the throwing path too.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    Bytes digest(32);
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != 32) {
        throw std::runtime_error("The SHA-256 digest could not be computed.");
    }
    return digest;
}

std::string sha256(ByteView bytes) {
    return hexLower(sha256Digest(bytes));
}

std::string hexLower(ByteView bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(bytes.size() * 2, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The high half of the byte comes first, so 0xAF becomes "af".
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return text;
}

std::string base64Encode(ByteView bytes) {
    std::string text;
    // Each started group of three bytes takes four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form one 24-bit number that is cut into four 6-bit indexes: "Man" is
        // 0x4D616E, giving 19, 22, 5, 46 and so "TWFu".
        const unsigned group =
            static_cast<unsigned>(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
        text += alphabet[group >> 18 & 63];
        text += alphabet[group >> 12 & 63];
        text += alphabet[group >> 6 & 63];
        text += alphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The leftover bytes sit at the top of the 24 bits, so the missing ones count as zeros:
        // the single byte "M" gives 19 and 16, then two padding signs, "TQ==".
        unsigned group = static_cast<unsigned>(bytes[i] << 16);
        if (rest == 2)
            group |= static_cast<unsigned>(bytes[i + 1] << 8);
        text += alphabet[group >> 18 & 63];
        text += alphabet[group >> 12 & 63];
        text += rest == 2 ? alphabet[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    // Stops at two signs; a third stays among the significant characters and is refused there.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    const std::size_t significant = text.size() - padding;
    unsigned group = 0;
    for (std::size_t i = 0; i < significant; ++i) {
        const int value = alphabetIndex(text[i]);
        if (value < 0)
            return std::nullopt;
        group = group << 6 | static_cast<unsigned>(value);
        if (i % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    // Two characters carry 12 bits, one byte and four spare bits: "TQ==" leaves 0x4D0, which gives
    // 0x4D. Spare bits must be zero, or "TR==" would decode to the same byte.
    if (padding == 2) {
        if ((group & 0x0F) != 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (padding == 1) {
        // Three characters carry 18 bits, so two bytes sit above two spare bits.
        if ((group & 0x03) != 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return bytes;
}

std::string base64URL(ByteView bytes) {
    std::string text = base64Encode(bytes);
    // The length still tells the decoder's missing padding: a 32-byte digest shrinks from 44
    // characters to 43.
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return text;
}

} // namespace pelorin
