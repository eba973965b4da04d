#include "validator/CMapFile.h"

#include "core/base/Hashing.h"
#include "validator/PostScriptSyntax.h"

#include <algorithm>
#include <charconv>

namespace pelorin::validator {

namespace {

enum class Kind { hex, name, word, number, arrayStart, arrayEnd, other, end };

struct Token {
    Kind kind;
    std::string text; // hex: the bytes; name: without slash
};

class Tokenizer {
public:
    explicit Tokenizer(const std::string& data) : data_(data) {}

    Token next() {
        skipSpaceAndComments();
        if (at_ >= data_.size()) {
            return {Kind::end, {}};
        }
        char c = data_[at_];
        if (c == '<' && at_ + 1 < data_.size() && data_[at_ + 1] != '<') {
            return hex();
        }
        if (c == '[' || c == ']') {
            ++at_;
            return {c == '[' ? Kind::arrayStart : Kind::arrayEnd, {}};
        }
        if (c == '(') {
            skipString();
            return {Kind::other, {}};
        }
        std::size_t start = at_;
        if (c == '/') {
            ++at_;
        }
        while (at_ < data_.size() && !isDelimiter(data_[at_])) {
            ++at_;
        }
        if (at_ == start) {
            ++at_;
            return {Kind::other, {}};
        }
        std::string text = data_.substr(start, at_ - start);
        if (c == '/') {
            return {Kind::name, text.substr(1)};
        }
        bool digits = text.find_first_not_of("0123456789") == std::string::npos;
        return {digits ? Kind::number : Kind::word, text};
    }

private:
    static bool isDelimiter(char c) {
        return PostScriptSyntax::isSpace(c) || c == '<' || c == '>' || c == '[' || c == ']' ||
               c == '(' || c == ')' || c == '/' || c == '{' || c == '}' || c == '%';
    }
    void skipSpaceAndComments() {
        while (at_ < data_.size()) {
            if (PostScriptSyntax::isSpace(data_[at_])) {
                ++at_;
            } else if (data_[at_] == '%') {
                while (at_ < data_.size() && data_[at_] != '\n' && data_[at_] != '\r') {
                    ++at_;
                }
            } else {
                return;
            }
        }
    }
    Token hex() {
        ++at_;
        std::string bytes;
        int high = -1;
        while (at_ < data_.size() && data_[at_] != '>') {
            int value = hexDigitValue(data_[at_++]);
            if (value < 0) {
                continue;
            }
            if (high < 0) {
                high = value;
            } else {
                bytes.push_back(static_cast<char>(high * 16 + value));
                high = -1;
            }
        }
        if (high >= 0) {
            bytes.push_back(static_cast<char>(high * 16));
        }
        ++at_;
        return {Kind::hex, bytes};
    }
    void skipString() { at_ = PostScriptSyntax::afterLiteralString(data_, at_); }

    const std::string& data_;
    std::size_t at_ = 0;
};

std::uint32_t codeOf(const std::string& bytes) {
    std::uint32_t code = 0;
    for (std::size_t index = 0; index < bytes.size() && index < 4; ++index) {
        code = (code << 8) | static_cast<unsigned char>(bytes[index]);
    }
    return code;
}

std::u16string utf16Of(const std::string& bytes) {
    std::u16string text;
    for (std::size_t index = 0; index + 1 < bytes.size(); index += 2) {
        text.push_back(static_cast<char16_t>((static_cast<unsigned char>(bytes[index]) << 8) |
                                             static_cast<unsigned char>(bytes[index + 1])));
    }
    if (bytes.size() % 2 == 1) {
        text.push_back(static_cast<unsigned char>(bytes.back()));
    }
    return text;
}

// A number token's value, at most about 2^60 however many digits it has.
long long numberOf(const std::string& digits) {
    constexpr long long ceiling = 1LL << 60;
    long long value = 0;
    for (char digit : digits) {
        value = value >= ceiling / 10 ? ceiling : value * 10 + (digit - '0');
    }
    return value;
}

} // namespace

CMapFile::CMapFile(const std::string& data) {
    read(data);
}

void CMapFile::read(const std::string& data) {
    Tokenizer tokens(data);
    Token previous{Kind::other, {}};
    for (Token token = tokens.next(); token.kind != Kind::end; token = tokens.next()) {
        if (mappings_.size() >= maximumMappings) {
            return;
        }
        if (token.kind == Kind::name && token.text == "WMode") {
            Token value = tokens.next();
            if (value.kind == Kind::number) {
                long long mode = 0;
                std::from_chars(value.text.data(), value.text.data() + value.text.size(), mode);
                writingMode_ = mode;
            }
        } else if (token.kind == Kind::word && token.text == "usecmap" &&
                   previous.kind == Kind::name) {
            baseCMap_ = previous.text;
        } else if (token.kind == Kind::word && token.text == "begincodespacerange") {
            for (Token low = tokens.next();
                 low.kind == Kind::hex && codespaceRanges_.size() < maximumMappings;
                 low = tokens.next()) {
                Token high = tokens.next();
                if (high.kind != Kind::hex) {
                    break;
                }
                if (low.text.size() == high.text.size() && !low.text.empty() &&
                    low.text.size() <= 4) {
                    codespaceRanges_.push_back({std::move(low.text), std::move(high.text)});
                }
            }
        } else if (token.kind == Kind::word && token.text == "beginbfchar") {
            for (Token source = tokens.next();
                 source.kind == Kind::hex && mappings_.size() < maximumMappings;
                 source = tokens.next()) {
                Token value = tokens.next();
                if (value.kind != Kind::hex) {
                    break;
                }
                std::uint32_t code = codeOf(source.text);
                mappings_.push_back({code, code, utf16Of(value.text), {}});
            }
        } else if (token.kind == Kind::word && token.text == "beginbfrange") {
            for (Token low = tokens.next();
                 low.kind == Kind::hex && mappings_.size() < maximumMappings; low = tokens.next()) {
                Token high = tokens.next();
                Token value = tokens.next();
                if (high.kind != Kind::hex ||
                    (value.kind != Kind::hex && value.kind != Kind::arrayStart)) {
                    break;
                }
                Mapping mapping{codeOf(low.text), codeOf(high.text), {}, {}};
                if (value.kind == Kind::arrayStart) {
                    for (Token item = tokens.next(); item.kind == Kind::hex; item = tokens.next()) {
                        mapping.values.push_back(utf16Of(item.text));
                    }
                } else {
                    mapping.start = utf16Of(value.text);
                }
                mappings_.push_back(std::move(mapping));
            }
        } else if (token.kind == Kind::word &&
                   (token.text == "begincidchar" || token.text == "beginnotdefchar")) {
            for (Token source = tokens.next();
                 source.kind == Kind::hex && cidRanges_.size() < maximumMappings;
                 source = tokens.next()) {
                Token cid = tokens.next();
                if (cid.kind != Kind::number) {
                    break;
                }
                std::uint32_t code = codeOf(source.text);
                addCids(code, code, numberOf(cid.text), token.text == "begincidchar");
            }
        } else if (token.kind == Kind::word &&
                   (token.text == "begincidrange" || token.text == "beginnotdefrange")) {
            for (Token low = tokens.next();
                 low.kind == Kind::hex && cidRanges_.size() < maximumMappings;
                 low = tokens.next()) {
                Token high = tokens.next();
                Token cid = tokens.next();
                if (high.kind != Kind::hex || cid.kind != Kind::number) {
                    break;
                }
                addCids(codeOf(low.text), codeOf(high.text), numberOf(cid.text),
                        token.text == "begincidrange");
            }
        }
        previous = token;
    }
}

// A range maps its codes to consecutive CIDs from the one given; a notdef range gives the CID
// of the glyph shown for codes the font lacks, which counts only towards the largest CID.
void CMapFile::addCids(std::uint32_t first, std::uint32_t last, long long cid, bool mapping) {
    long long largest = cid + (last > first ? last - first : 0);
    largestCid_ = std::max(largestCid_.value_or(largest), largest);
    if (mapping) {
        cidRanges_.push_back({first, last, cid});
    }
}

std::optional<std::uint32_t> CMapFile::cidOf(std::uint32_t code) const {
    for (auto range = cidRanges_.rbegin(); range != cidRanges_.rend(); ++range) {
        long long cid = range->cid + (static_cast<long long>(code) - range->first);
        if (code >= range->first && code <= range->last && cid <= 0xFFFFFFFFLL) {
            return static_cast<std::uint32_t>(cid);
        }
    }
    return std::nullopt;
}

std::optional<std::u16string> CMapFile::unicodeOf(std::uint32_t code) const {
    for (auto mapping = mappings_.rbegin(); mapping != mappings_.rend(); ++mapping) {
        if (code < mapping->first || code > mapping->last) {
            continue;
        }
        std::uint32_t offset = code - mapping->first;
        if (!mapping->values.empty()) {
            return offset < mapping->values.size() ? std::optional(mapping->values[offset])
                                                   : std::nullopt;
        }
        std::u16string value = mapping->start;
        if (!value.empty()) {
            value.back() = static_cast<char16_t>(value.back() + offset);
        }
        return value;
    }
    return std::nullopt;
}

bool CMapFile::hasPrivateUse(std::u16string_view value) {
    return std::any_of(value.begin(), value.end(), [](char16_t unit) {
        return (unit >= 0xE000 && unit <= 0xF8FF) || (unit >= 0xDB80 && unit <= 0xDBFF);
    });
}

} // namespace pelorin::validator
