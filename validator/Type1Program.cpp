/*
 * Lists the glyph names of a Type 1 font program by scanning its text, without running any
 * PostScript. type1GlyphNames finds eexec, lets encryptedPart bring the bytes after it to binary
 * and decrypt turn them into text, then moves a Reader through the entries after /CharStrings. An
 * entry that breaks the expected pattern gives no result at all, even if names were read before
 * it.
 */
#include "validator/Type1Program.h"

#include "core/base/Hashing.h"
#include "validator/PostScriptSyntax.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace pelorin::validator {

namespace {

constexpr std::size_t maximumGlyphs = 65536;

// The eexec-encrypted bytes after `start`, as binary (hexadecimal input is converted).
std::string encryptedPart(const std::string& program, std::size_t start) {
    while (start < program.size() && PostScriptSyntax::isSpace(program[start])) {
        ++start;
    }
    // Four hexadecimal digits at the start mark the hexadecimal form; the Type 1 format has binary
    // data carry some other character among its first four.
    bool hex = program.size() >= start + 4;
    for (std::size_t index = start; hex && index < start + 4; ++index) {
        hex = hexDigitValue(program[index]) >= 0;
    }
    if (!hex) {
        return program.substr(start);
    }
    std::string binary;
    int high = -1;
    for (std::size_t index = start; index < program.size(); ++index) {
        int value = hexDigitValue(program[index]);
        if (value < 0) {
            continue;
        }
        // The first digit of a pair waits in `high`, across line breaks too: 4 and then 1 give 4 *
        // 16 + 1 = 65. A digit left over at the end is dropped.
        if (high < 0) {
            high = value;
        } else {
            binary.push_back(static_cast<char>(high * 16 + value));
            high = -1;
        }
    }
    return binary;
}

std::string decrypt(const std::string& cipher) {
    std::uint16_t key = 55665;
    std::string plain;
    plain.reserve(cipher.size());
    for (char c : cipher) {
        auto byte = static_cast<std::uint8_t>(c);
        plain.push_back(static_cast<char>(byte ^ (key >> 8)));
        // The next key depends on the encrypted byte, not the decrypted one, and keeps 16 bits.
        // The first byte was combined with 55665 >> 8 = 217.
        key = static_cast<std::uint16_t>((byte + key) * 52845u + 22719u);
    }
    // The first four bytes are the filler that eexec encryption puts before the text.
    return plain.size() > 4 ? plain.substr(4) : std::string();
}

class Reader {
public:
    explicit Reader(const std::string& text, std::size_t at) : text_(text), at_(at) {}

    void skipSpace() {
        while (at_ < text_.size() && PostScriptSyntax::isSpace(text_[at_])) {
            ++at_;
        }
    }
    // A slash starts a token and also ends the one before it: "/A/B" gives "/A", then "/B". The
    // result is empty only at the end of the text.
    std::string token() {
        skipSpace();
        std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '/') {
            ++at_;
        }
        while (at_ < text_.size() && !PostScriptSyntax::isSpace(text_[at_]) && text_[at_] != '/') {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }
    bool skip(std::size_t count) {
        if (at_ + 1 + count > text_.size()) {
            return false;
        }
        at_ += 1 + count; // one space separates RD from the binary data
        return true;
    }
    bool atEnd() const { return at_ >= text_.size(); }

private:
    const std::string& text_;
    std::size_t at_;
};

} // namespace

std::optional<std::set<std::string>> type1GlyphNames(const std::string& program) {
    std::size_t eexec = program.find("eexec");
    if (eexec == std::string::npos) {
        return std::nullopt;
    }
    std::string plain = decrypt(encryptedPart(program, eexec + 5));
    std::size_t charStrings = plain.find("/CharStrings");
    if (charStrings == std::string::npos) {
        return std::nullopt;
    }
    std::size_t begin = plain.find("begin", charStrings);
    if (begin == std::string::npos) {
        return std::nullopt;
    }
    Reader reader(plain, begin + 5);
    std::set<std::string> names;
    while (!reader.atEnd() && names.size() < maximumGlyphs) {
        std::string name = reader.token();
        if (name == "end" || name.empty()) {
            break;
        }
        if (name[0] != '/') {
            return std::nullopt;
        }
        // In an entry such as /A 3 RD, three data bytes, ND, the length carries the reader past
        // binary data that could itself look like spaces or names.
        std::string length = reader.token();
        std::size_t count = 0;
        auto parsed = std::from_chars(length.data(), length.data() + length.size(), count);
        if (parsed.ec != std::errc() || parsed.ptr != length.data() + length.size()) {
            return std::nullopt;
        }
        reader.token(); // RD or -|
        if (!reader.skip(count)) {
            return std::nullopt;
        }
        reader.token(); // ND or |-
        names.insert(name.substr(1));
    }
    return names;
}

} // namespace pelorin::validator
