#include "core/recognition/MathSpeech.h"

#include "tests/recognition/RepeatedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelorin {
namespace {

using test::repeated;

TEST(MathSpeech, ReadsSymbolsWordsAndPowersInPrintedOrder) {
    const struct {
        const char* printed;
        const char* spoken;
        std::vector<std::string> unmapped;
    } cases[] = {
        {"x^2 + y^3 = z^n", "x squared plus y cubed equals z to the power of n", {}},
        {"e^-x", "e to the power of minus x", {}},
        {"x^ 2", "x to the power of 2", {}},
        {"x^", "x to the power of", {}},
        {"x^10", "x to the power of 10", {}},
        {"x^2y", "x to the power of 2y", {}},
        {"x^(n)", "x to the power of open parenthesis n close parenthesis", {}},
        {"x\u00B2 \u2212 2\u03C0r", "x squared minus 2 pi r", {}},
        {"\u03B1\u03B2", "alpha beta", {}},
        {"3.14 \u00D7 r", "3.14 times r", {}},
        {"sin(x)", "sin open parenthesis x close parenthesis", {}},
        {"a|b|c", "a | b | c", {"|"}},
        {"a \u2245 b \u2245 c", "a \u2245 b \u2245 c", {"\u2245"}},
        {"a|b\u2245c|d", "a | b \u2245 c | d", {"|", "\u2245"}},
        // Line breaks and runs of white space separate words like one space.
        {"a\n+\r\n\tb  ", "a plus b", {}},
        // U+2126 OHM SIGN is canonically the capital omega of the table.
        {"R = 5\u2126", "R equals 5 capital omega", {}},
        // U+00B5 MICRO SIGN is a letter outside the table, not a symbol nor unmapped.
        {"5\u00B5m", "5\u00B5m", {}},
        // "=" with a combining long solidus overlay is canonically U+2260.
        {"a =\u0338 b", "a is not equal to b", {}},
        // A letter with its combining mark stays one character of the word.
        {"e\u0301x", "e\u0301x", {}},
    };
    for (const auto& row : cases) {
        const auto draft = MathSpeech::draft(row.printed);
        ASSERT_TRUE(draft.has_value()) << row.printed;
        EXPECT_EQ(*draft, (MathSpeech::Draft{row.spoken, row.unmapped})) << row.printed;
    }
}

TEST(MathSpeech, EveryTableEntryIsReadAlone) {
    EXPECT_EQ(MathSpeech::symbols().size(), 60u);
    for (const auto& [character, spoken] : MathSpeech::symbols())
        EXPECT_EQ(MathSpeech::draft("a" + character + "b")->text, "a " + spoken + " b")
            << character;
}

TEST(MathSpeech, ReadsOnlyTheFirstTwoThousandCharacters) {
    for (const char* blank : {"", " ", " \n\r\n\t\u00A0"})
        EXPECT_FALSE(MathSpeech::draft(blank).has_value()) << blank;
    EXPECT_FALSE(MathSpeech::draft(repeated(" ", 2000) + "x = 1").has_value());

    // Characters, not bytes: 1,999 two-byte letters and "+" fill the limit; the rest is dropped.
    const auto draft = MathSpeech::draft(repeated("\u00E9", 1999) + "+" + repeated("|", 100));
    ASSERT_TRUE(draft.has_value());
    EXPECT_EQ(*draft, (MathSpeech::Draft{repeated("\u00E9", 1999) + " plus", {}}));
    // A letter and its combining mark count as one character.
    EXPECT_EQ(MathSpeech::draft(repeated("e\u0301", 2000) + "+")->text, repeated("e\u0301", 2000));
}

} // namespace
} // namespace pelorin
