#include "validator/ObjectSyntax.h"

#include "core/base/Text.h"
#include "validator/PostScriptSyntax.h"

#include <algorithm>
#include <cctype>

namespace pelorin::validator {

namespace {

bool isEol(char c) {
    return c == '\r' || c == '\n';
}

using PostScriptSyntax::isSpace;

bool isDelimiter(char c) {
    return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
}

int hexValue(char c) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A cursor over the bytes of one object that knows the tokens of PDF syntax well enough to
// find its keywords outside strings and comments.
class Lexer {
public:
    Lexer(std::string_view bytes, std::size_t at, std::size_t end)
        : bytes_(bytes), at_(at), end_(end) {}

    std::size_t at() const { return at_; }
    bool done() const { return at_ >= end_; }
    char peek(std::size_t ahead = 0) const {
        return at_ + ahead < end_ ? bytes_[at_ + ahead] : '\0';
    }

    bool digits() {
        const std::size_t start = at_;
        while (!done() && std::isdigit(static_cast<unsigned char>(peek()))) {
            ++at_;
        }
        return at_ > start;
    }
    bool oneWhite() {
        if (done() || !isSpace(peek())) {
            return false;
        }
        ++at_;
        return true;
    }
    bool keyword(std::string_view word) {
        if (bytes_.substr(at_, word.size()) != word || at_ + word.size() > end_) {
            return false;
        }
        at_ += word.size();
        return true;
    }
    // One EOL marker: CR LF, LF or CR.
    bool eol() {
        if (peek() == '\r') {
            ++at_;
            if (peek() == '\n') {
                ++at_;
            }
            return true;
        }
        if (peek() == '\n') {
            ++at_;
            return true;
        }
        return false;
    }

    // Reads tokens up to the next keyword outside strings and comments and returns it (empty at
    // the end), recording hexadecimal strings and names.
    std::string nextKeyword(ObjectSyntax& object) {
        while (!done()) {
            const char c = peek();
            // A ")" outside a string is damage; it is stepped over like the other single
            // delimiters that start no token.
            if (isSpace(c) || c == '[' || c == ']' || c == '{' || c == '}' || c == ')') {
                ++at_;
            } else if (c == '%') {
                while (!done() && !isEol(peek())) {
                    ++at_;
                }
            } else if (c == '(') {
                literalString();
            } else if (c == '<' && peek(1) == '<') {
                at_ += 2;
            } else if (c == '>') {
                ++at_;
            } else if (c == '<') {
                object.hexStrings.push_back(hexString());
            } else if (c == '/') {
                name(object);
            } else {
                const std::size_t start = at_;
                while (!done() && !isSpace(peek()) && !isDelimiter(peek())) {
                    ++at_;
                }
                std::string token(bytes_.substr(start, at_ - start));
                if (!token.empty() && std::isalpha(static_cast<unsigned char>(token[0]))) {
                    return token;
                }
            }
        }
        return {};
    }

    // Moves past the data of an inline image: to the EI operator after white space.
    void skipInlineImageData() {
        while (!done()) {
            if (isSpace(peek()) && peek(1) == 'E' && peek(2) == 'I' &&
                (at_ + 3 >= end_ || isSpace(peek(3)) || isDelimiter(peek(3)))) {
                at_ += 3;
                return;
            }
            ++at_;
        }
    }

private:
    void literalString() {
        at_ = std::min(PostScriptSyntax::afterLiteralString(bytes_.substr(0, end_), at_), end_);
    }

    ObjectSyntax::HexString hexString() {
        ObjectSyntax::HexString string;
        ++at_;
        while (!done() && peek() != '>') {
            if (!isSpace(peek())) {
                ++string.digits;
                string.onlyHexDigits = string.onlyHexDigits && hexValue(peek()) >= 0;
            }
            ++at_;
        }
        ++at_;
        return string;
    }

    void name(ObjectSyntax& object) {
        const std::size_t start = at_++;
        std::string decoded;
        while (!done() && !isSpace(peek()) && !isDelimiter(peek())) {
            if (peek() == '#' && hexValue(peek(1)) >= 0 && hexValue(peek(2)) >= 0) {
                decoded += static_cast<char>(hexValue(peek(1)) * 16 + hexValue(peek(2)));
                at_ += 3;
            } else {
                decoded += peek();
                ++at_;
            }
        }
        if (!Text::isValidUtf8(decoded)) {
            object.nonUtf8Names.emplace_back(bytes_.substr(start, at_ - start));
        }
    }

    std::string_view bytes_;
    std::size_t at_;
    std::size_t end_;
};

bool precededByEol(std::string_view bytes, std::size_t at) {
    return at > 0 && isEol(bytes[at - 1]);
}

// Reads the stream data after "stream" and the keywords around it; the lexer ends after
// "endstream".
void readStream(ObjectSyntax& object, Lexer& lexer, std::string_view bytes, std::size_t end,
                std::optional<long long> declaredLength) {
    const bool crlfOrLf = lexer.peek() == '\n' || (lexer.peek() == '\r' && lexer.peek(1) == '\n');
    lexer.eol();
    const std::size_t data = lexer.at();
    const std::string_view window = bytes.substr(0, end);
    // Where the declared length says the data ends, "endstream" follows after an optional EOL,
    // and the declared length is the data's; else the first "endstream" after the data start
    // ends it, and the data ends before the EOL marker that precedes it.
    std::size_t found = std::string_view::npos;
    if (declaredLength && *declaredLength >= 0 &&
        static_cast<unsigned long long>(*declaredLength) <= window.size() - data) {
        Lexer atEnd(bytes, data + static_cast<std::size_t>(*declaredLength), end);
        atEnd.eol();
        if (atEnd.keyword("endstream")) {
            found = atEnd.at() - 9;
        }
    }
    if (found != std::string_view::npos) {
        object.streamDataLength = *declaredLength;
    } else {
        found = window.find("endstream", data);
    }
    if (found == std::string_view::npos) {
        object.streamKeywordsValid = false;
        return;
    }
    if (object.streamDataLength < 0) {
        std::size_t dataEnd = found;
        if (dataEnd > data && bytes[dataEnd - 1] == '\n') {
            --dataEnd;
        }
        if (dataEnd > data && bytes[dataEnd - 1] == '\r') {
            --dataEnd;
        }
        object.streamDataLength = static_cast<long long>(dataEnd - data);
    }
    object.streamKeywordsValid = crlfOrLf && precededByEol(bytes, found);
    Lexer after(bytes, found + 9, end);
    lexer = after;
}

} // namespace

ObjectSyntax ObjectSyntax::read(std::string_view bytes, std::size_t offset, std::size_t end,
                                std::optional<long long> declaredLength) {
    ObjectSyntax object;
    // A cross-reference offset may point at the white space before the object number, as some
    // writers count the EOL marker that ends the previous object into the next one: the object's
    // own spacing is judged from its number on.
    const std::size_t limit = std::min(end, bytes.size());
    while (offset < limit && isSpace(bytes[offset])) {
        ++offset;
    }
    Lexer lexer(bytes, offset, limit);
    const bool header = (offset == 0 || precededByEol(bytes, offset)) && lexer.digits() &&
                        lexer.oneWhite() && lexer.digits() && lexer.oneWhite() &&
                        lexer.keyword("obj");
    const bool afterObj = header && isEol(lexer.peek());
    std::string keyword = lexer.nextKeyword(object);
    while (!keyword.empty() && keyword != "stream" && keyword != "endobj") {
        keyword = lexer.nextKeyword(object);
    }
    if (keyword == "stream") {
        object.isStream = true;
        readStream(object, lexer, bytes, std::min(end, bytes.size()), declaredLength);
        keyword = lexer.nextKeyword(object);
    }
    const std::size_t endobj = lexer.at() - keyword.size();
    object.spacingValid = afterObj && keyword == "endobj" && precededByEol(bytes, endobj) &&
                          (lexer.done() || isEol(lexer.peek()));
    return object;
}

ObjectSyntax ObjectSyntax::readContent(std::string_view data) {
    ObjectSyntax content;
    Lexer lexer(data, 0, data.size());
    for (std::string op = lexer.nextKeyword(content); !op.empty();
         op = lexer.nextKeyword(content)) {
        if (op == "ID") {
            lexer.skipInlineImageData();
        }
    }
    return content;
}

} // namespace pelorin::validator
