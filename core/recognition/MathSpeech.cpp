/*
 * Turns a printed formula into a line of English words, working through it character by character
 * from left to right. draft collects letters and digits into words, replaces known symbols with
 * the names in symbols(), and reads a caret together with what follows as a power. A character
 * that fits none of these stays in the text as it is and is also listed as unmapped. The formula's
 * structure is not parsed, so the words come in printed order.
 */
#include "core/recognition/MathSpeech.h"

#include "core/base/Text.h"

#include <algorithm>
#include <cstddef>

namespace pelorin::MathSpeech {
namespace {

// Only this many characters of a formula are read.
constexpr std::size_t readLength = 2000;

// The first scalar decides the kind of a whole character (a base with its combining marks).
char32_t firstScalar(std::string_view character) {
    const std::u32string scalars = Text::codePoints(character);
    return scalars.empty() ? U'\0' : scalars.front();
}

bool isWordCharacter(std::string_view character) {
    // The full stop counts as part of a word so that 3.14 stays in one piece.
    const char32_t c = firstScalar(character);
    return c == U'.' || Text::isLetterOrNumber(c);
}

bool isExponentCharacter(std::string_view character) {
    // Unlike in a word, a full stop ends an exponent: in "x^2." the exponent is 2.
    return Text::isLetterOrNumber(firstScalar(character));
}

std::string powerWords(const std::string& exponent) {
    // Empty when the caret is followed by a sign, a bracket, a space or the end. The phrase is
    // then left open for the next words: "x^-1" becomes "x to the power of minus 1".
    if (exponent.empty())
        return "to the power of";
    if (exponent == "2")
        return "squared";
    if (exponent == "3")
        return "cubed";
    return "to the power of " + exponent;
}

} // namespace

const std::map<std::string, std::string, std::less<>>& symbols() {
    static const std::map<std::string, std::string, std::less<>> table = [] {
        const std::pair<const char*, const char*> entries[] = {
            {"=", "equals"},
            {"+", "plus"},
            {"-", "minus"},
            {"\u2212", "minus"},
            {"\u00D7", "times"},
            {"*", "times"},
            {"\u22C5", "times"},
            {"\u00B7", "times"},
            {"/", "over"},
            {"\u00F7", "divided by"},
            {"<", "is less than"},
            {">", "is greater than"},
            {"\u2264", "is less than or equal to"},
            {"\u2265", "is greater than or equal to"},
            {"\u2260", "is not equal to"},
            {"\u2248", "is approximately equal to"},
            {"\u2261", "is equivalent to"},
            {"\u00B1", "plus or minus"},
            {"\u221A", "the square root of"},
            {"\u2211", "the sum of"},
            {"\u220F", "the product of"},
            {"\u222B", "the integral of"},
            {"\u2202", "partial"},
            {"\u2207", "del"},
            {"\u221E", "infinity"},
            {"\u2192", "goes to"},
            {"\u21D2", "implies"},
            {"\u2208", "is in"},
            {"\u2209", "is not in"},
            {"\u2282", "is a subset of"},
            {"\u222A", "union"},
            {"\u2229", "intersection"},
            {"\u2200", "for all"},
            {"\u2203", "there exists"},
            {"%", "percent"},
            {"\u00B2", "squared"},
            {"\u00B3", "cubed"},
            {"(", "open parenthesis"},
            {")", "close parenthesis"},
            {"[", "open bracket"},
            {"]", "close bracket"},
            {"{", "open brace"},
            {"}", "close brace"},
            {",", "comma"},
            {"\u03B1", "alpha"},
            {"\u03B2", "beta"},
            {"\u03B3", "gamma"},
            {"\u03B4", "delta"},
            {"\u03B5", "epsilon"},
            {"\u03B8", "theta"},
            {"\u03BB", "lambda"},
            {"\u03BC", "mu"},
            {"\u03C0", "pi"},
            {"\u03C1", "rho"},
            {"\u03C3", "sigma"},
            {"\u03C6", "phi"},
            {"\u03C9", "omega"},
            {"\u0394", "capital delta"},
            {"\u03A3", "capital sigma"},
            {"\u03A9", "capital omega"},
        };
        std::map<std::string, std::string, std::less<>> built;
        // Keys are stored in NFC because draft looks characters up in NFC. An equals sign followed
        // by a combining slash therefore finds the entry for the single character U+2260.
        for (const auto& [character, spoken] : entries)
            built.emplace(Text::nfc(character), spoken);
        return built;
    }();
    return table;
}

std::optional<Draft> draft(std::string_view printed) {
    const std::string kept = Text::graphemePrefix(printed, readLength);
    // Blank input gives no draft at all. The test sees only the shortened text, so a formula that
    // starts with 2000 spaces counts as blank whatever follows.
    if (Text::trim(kept).empty())
        return std::nullopt;

    // These are views into kept, which must stay alive and unchanged while they are used.
    const std::vector<std::string_view> characters = Text::graphemes(kept);
    std::vector<std::string> words;
    std::string word;
    Draft result;
    const auto endWord = [&] {
        // Without this test, two separators in a row, such as a space before a plus sign, would
        // add an empty word and so a double space.
        if (!word.empty())
            words.push_back(std::move(word));
        // A moved-from string has an unspecified value, so it is cleared before the next word is
        // collected.
        word.clear();
    };
    // For "x^2 + 3.5" the caret ends the word x and takes the 2 as "squared", the plus sign gives
    // "plus", and 3.5 is collected as one word: "x squared plus 3.5".
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const std::string_view character = characters[index];
        const std::string normalized = Text::nfc(character);
        if (normalized == "^") {
            endWord();
            std::string exponent;
            // Moves index past the characters it takes, so the outer loop does not read them
            // again. The whole run is one exponent: "x^2n" gives "x to the power of 2n".
            while (index + 1 < characters.size() && isExponentCharacter(characters[index + 1]))
                exponent += characters[++index];
            words.push_back(powerWords(exponent));
        } else if (const auto symbol = symbols().find(normalized); symbol != symbols().end()) {
            // Symbols are tested before word characters because the Greek letters in the table are
            // letters too. In this order "2π" becomes "2 pi"; the other way round it would stay
            // one word.
            endWord();
            words.push_back(symbol->second);
        } else if (isWordCharacter(character)) {
            word += character;
        } else if (Text::isWhiteSpace(firstScalar(character))) {
            endWord();
        } else {
            endWord();
            words.emplace_back(character);
            // Each occurrence is spoken, but the list names a character once, even if it is
            // encoded differently the next time.
            if (std::none_of(result.unmapped.begin(), result.unmapped.end(),
                             [character](const std::string& listed) {
                                 return Text::canonicallyEqual(listed, character);
                             }))
                result.unmapped.emplace_back(character);
        }
    }
    // No separator follows the last word, so it is added here; without this "a+b" would lose its
    // b.
    endWord();

    for (const std::string& spoken : words) {
        if (!result.text.empty())
            result.text += ' ';
        result.text += spoken;
    }
    return result;
}

} // namespace pelorin::MathSpeech
