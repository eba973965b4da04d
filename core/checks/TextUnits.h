#pragma once

#include <string>
#include <string_view>
#include <vector>

// Words, sentences and character classes of the advisory checks, from ICU's Unicode rules.
// Pure functions, safe on any thread.
namespace pelorin::TextUnits {

// The words of `text` (word-break segments that hold letters, digits or ideographs; spaces and
// punctuation between them are left out), in order.
std::vector<std::string> words(std::string_view text);

// The sentences of `text` (sentence-break segments), each trimmed, never empty, in order.
std::vector<std::string> sentences(std::string_view text);

// General categories: L (letters), N (numbers), P or S (punctuation and symbols), M (marks).
bool isLetter(char32_t c);
bool isNumber(char32_t c);
bool isPunctuationOrSymbol(char32_t c);
// Letters, marks and numbers of any script.
bool isAlphanumeric(char32_t c);
// The Unicode Uppercase property.
bool isUppercase(char32_t c);

bool containsLetter(std::string_view text);
bool containsNumber(std::string_view text);

// `text` with every code point that fails `keep` removed.
template <typename Keep> std::string filtered(std::string_view text, Keep keep);

// A whole number in plain decimal digits, never grouped or localised.
std::string decimal(long long value);

} // namespace pelorin::TextUnits

#include "core/base/Text.h"

template <typename Keep>
std::string pelorin::TextUnits::filtered(std::string_view text, Keep keep) {
    std::string kept;
    for (const char32_t c : Text::codePoints(text)) {
        if (keep(c)) {
            Text::appendUtf8(kept, c);
        }
    }
    return kept;
}
