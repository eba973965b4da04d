#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// A first draft of the spoken form of a formula, read from its printed text character by
// character, left to right, without parsing the mathematics: each known symbol becomes words and
// the result follows the printed order. Pure functions, safe on any thread.
namespace MathSpeech {

struct Draft {
    // The words of the spoken form, separated by single spaces.
    std::string text;
    // Each character that has no spoken form, once, in the order it first appears.
    std::vector<std::string> unmapped;

    friend bool operator==(const Draft&, const Draft&) = default;
};

// The spoken form of each symbol, keyed by the character in Normalization Form C, so a
// canonically equivalent character (U+2126 OHM SIGN for U+03A9) reads the same way.
const std::map<std::string, std::string, std::less<>>& symbols();

// The spoken draft of the first 2,000 characters of `printed`; nothing when those hold only
// white space (line breaks included). Letters, numbers and full stops that touch form one word;
// "^" reads the run of letters and numbers after it as an exponent; any other character outside
// the table is copied as a word and listed in `unmapped`.
std::optional<Draft> draft(std::string_view printed);

} // namespace MathSpeech

} // namespace pelorin
