#include "core/base/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pelorin {
namespace {

const std::string family = "\U0001F469\u200D\U0001F469\u200D\U0001F467"; // 👩‍👩‍👧
const std::string flags = "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7";    // 🇩🇪🇫🇷
const std::string hangul = "\u1100\u1161\u11A8";                         // jamo L V T: 각

TEST(TextTest, CanonicalEquivalenceIgnoresCompositionButNotCase) {
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        bool equal;
    };
    const Case cases[] = {
        {"identical", "Plan", "Plan", true},
        {"empty", "", "", true},
        {"precomposed e acute", "caf\u00E9", "cafe\u0301", true},
        {"angstrom sign", "\u212B", "\u00C5", true},
        {"angstrom sign decomposed", "\u212B", "A\u030A", true},
        {"combining marks reordered", "q\u0307\u0323", "q\u0323\u0307", true},
        {"case differs", "\u00E9", "\u00C9", false},
        {"case differs decomposed", "e\u0301", "\u00C9", false},
        {"no trimming", "a", "a ", false},
        {"different letters", "abc", "abd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::canonicallyEqual(c.a, c.b), c.equal);
        EXPECT_EQ(Text::canonicallyEqual(c.b, c.a), c.equal);
    }
    EXPECT_EQ(Text::nfc("cafe\u0301"), "caf\u00E9");
    EXPECT_EQ(Text::nfc("\u212B"), "\u00C5");
}

TEST(TextTest, GraphemeCountAndPrefixFollowExtendedClusters) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t count;
        std::string firstCluster;
    };
    const Case cases[] = {
        {"empty", "", 0, ""},
        {"ascii", "abc", 3, "a"},
        {"combining marks", "e\u0301\u0302x", 2, "e\u0301\u0302"},
        {"emoji zwj sequence", family + "a", 2, family},
        {"skin tone modifier", "\U0001F44D\U0001F3FD", 1, "\U0001F44D\U0001F3FD"},
        {"two flags", flags, 2, "\U0001F1E9\U0001F1EA"},
        {"hangul jamo", hangul + "\u1100", 2, hangul},
        {"carriage return line feed", "\r\nx", 2, "\r\n"},
        {"ill-formed byte", "\xFFxy", 3, "\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::graphemeCount(c.text), c.count);
        EXPECT_EQ(Text::graphemePrefix(c.text, 0), "");
        EXPECT_EQ(Text::graphemePrefix(c.text, 1), c.firstCluster);
        EXPECT_EQ(Text::graphemePrefix(c.text, c.count), c.text);
        EXPECT_EQ(Text::graphemePrefix(c.text, c.count + 5), c.text);
    }
}

TEST(TextTest, ScalarCountCountsCodePoints) {
    EXPECT_EQ(Text::scalarCount(""), 0U);
    EXPECT_EQ(Text::scalarCount("e\u0301"), 2U);
    EXPECT_EQ(Text::scalarCount(family), 5U);
    EXPECT_EQ(Text::scalarCount("\U0001D11E"), 1U);
    EXPECT_EQ(Text::scalarCount("a\xFFz"), 3U);
}

TEST(TextTest, WhiteSpaceSetIsCategoryZPlusControlsNineToThirteenAndNextLine) {
    struct Case {
        char32_t c;
        bool white;
    };
    const Case cases[] = {
        {U' ', true},      {U'\t', true},       {U'\n', true},  {U'\v', true},  {U'\f', true},
        {U'\r', true},     {0x85, true},        {0xA0, true},   {0x1680, true}, {0x2003, true},
        {0x2028, true},    {0x2029, true},      {0x202F, true}, {0x3000, true}, {0x200B, false},
        {0xFEFF, false},   {0x180E, false},     {0x1C, false},  {0x08, false},  {U'a', false},
        {0x110000, false}, {0xFFFFFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        EXPECT_EQ(Text::isWhiteSpace(c.c), c.white);
    }
}

TEST(TextTest, WhiteSpaceAtEitherEndReadsWholeScalars) {
    struct Case {
        const char* name;
        std::string text;
        bool starts;
        bool ends;
    };
    const Case cases[] = {
        {"empty", "", false, false},
        {"ascii", " a\t", true, true},
        {"letters only", "ab", false, false},
        {"ideographic space and next line", "\u3000x\u0085", true, true},
        {"no-break space at the end", "x\u00A0", false, true},
        {"zero width space is not space", "\u200Bx\u200B", false, false},
        {"stray continuation bytes", "\x85x\x85", false, false},
        {"lead byte before an ASCII byte", "\xC2\x05x", false, false},
        {"stray continuation after next line", "x\xC2\x85\x85", false, false},
        {"truncated sequence", "\xE3\x80x\xE3\x80", false, false},
        {"space next to ill-formed bytes", " \xFF\xC3 ", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::startsWithWhiteSpace(c.text), c.starts);
        EXPECT_EQ(Text::endsWithWhiteSpace(c.text), c.ends);
    }
}

TEST(TextTest, TrimSplitAndCollapseUseTheWhiteSpaceSet) {
    struct Case {
        const char* name;
        std::string text;
        std::string trimmed;
        std::vector<std::string> pieces;
        std::string collapsed;
    };
    const Case cases[] = {
        {"empty", "", "", {}, ""},
        {"only white space", " \t\n\u3000", "", {}, ""},
        {"ascii runs", "  a \t b  c ", "a \t b  c", {"a", "b", "c"}, "a b c"},
        {"unicode spaces", "\u00A0x\u2028y\u0085", "x\u2028y", {"x", "y"}, "x y"},
        {"line ends", "a\r\n\r\nb", "a\r\n\r\nb", {"a", "b"}, "a b"},
        {"zero width space is kept",
         "\u200Ba\u200Bb",
         "\u200Ba\u200Bb",
         {"\u200Ba\u200Bb"},
         "\u200Ba\u200Bb"},
        {"ill-formed bytes are kept", " \xFF x\xC3", "\xFF x\xC3", {"\xFF", "x\xC3"}, "\xFF x\xC3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::trim(c.text), c.trimmed);
        EXPECT_EQ(Text::split(c.text), c.pieces);
        EXPECT_EQ(Text::collapse(c.text), c.collapsed);
    }
}

TEST(TextTest, PatternsMatchTheWholeText) {
    struct Case {
        bool (*check)(std::string_view);
        std::string text;
        bool matches;
    };
    const std::string name80 = "a" + std::string(79, '_');
    const Case cases[] = {
        {Text::isHexColor, "#1a2B3c", true},
        {Text::isHexColor, "#AABBCC", true},
        {Text::isHexColor, "#aabbcc\n", false},
        {Text::isHexColor, "#aabbcc\r\n", false},
        {Text::isHexColor, "\n#aabbcc", false},
        {Text::isHexColor, " #aabbcc", false},
        {Text::isHexColor, "#aabbcc ", false},
        {Text::isHexColor, "aabbcc", false},
        {Text::isHexColor, "#aabbc", false},
        {Text::isHexColor, "#aabbccd", false},
        {Text::isHexColor, "#aabbcg", false},
        {Text::isHexColor, "#\uFF41abbcc", false}, // full-width a
        {Text::isHexColor, "", false},
        {Text::isFieldName, "a", true},
        {Text::isFieldName, "Name_2", true},
        {Text::isFieldName, name80, true},
        {Text::isFieldName, name80 + "x", false},
        {Text::isFieldName, "2a", false},
        {Text::isFieldName, "_a", false},
        {Text::isFieldName, "a-b", false},
        {Text::isFieldName, "a\n", false},
        {Text::isFieldName, "\u00E9", false},
        {Text::isLanguageTag, "en", true},
        {Text::isLanguageTag, "en-US", true},
        {Text::isLanguageTag, "zh-Hant-TW", true},
        {Text::isLanguageTag, "de-1996", true},
        {Text::isLanguageTag, "x", false},
        {Text::isLanguageTag, "abcdefghi", false},
        {Text::isLanguageTag, "en-abcdefghi", false},
        {Text::isLanguageTag, "en-", false},
        {Text::isLanguageTag, "en--US", false},
        {Text::isLanguageTag, "en_US", false},
        {Text::isLanguageTag, "en\n", false},
        {Text::isLanguageTag, "en-US\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.check(c.text), c.matches);
    }
}

TEST(TextTest, CaseMappingUsesRootLocaleFullMapping) {
    struct Case {
        const char* name;
        std::string text;
        std::string lower;
        std::string upper;
    };
    const Case cases[] = {
        {"sharp s expands", "Stra\u00DFe", "stra\u00DFe", "STRASSE"},
        {"dotted capital I keeps its dot", "\u0130", "i\u0307", "\u0130"},
        {"capital I lowers to dotted i", "I", "i", "I"},
        {"dotless i", "\u0131", "\u0131", "I"},
        {"final sigma", "\u039F\u03A3", "\u03BF\u03C2", "\u039F\u03A3"},
        {"astral letters", "\U00010400", "\U00010428", "\U00010400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::lowercased(c.text), c.lower);
        EXPECT_EQ(Text::uppercased(c.text), c.upper);
    }
}

TEST(TextTest, ControlAndFormatCharacters) {
    struct Case {
        char32_t c;
        bool controlOrFormat;
    };
    const Case cases[] = {
        {0x00, true},   {0x1F, true},    {0x7F, true},    {0x85, true},  {0xAD, true},
        {0x200B, true}, {0x200D, true},  {0xFEFF, true},  {U'a', false}, {U' ', false},
        {0x301, false}, {0xE000, false}, {0xFFFD, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        EXPECT_EQ(Text::isControlOrFormat(c.c), c.controlOrFormat);
    }
    EXPECT_TRUE(Text::containsControlOrFormat("a\u200Bb"));
    EXPECT_TRUE(Text::containsControlOrFormat("a\tb"));
    EXPECT_FALSE(Text::containsControlOrFormat("a b\xFF"));

    // Control alone is general category Cc: C0, DELETE and C1, but no format character.
    EXPECT_TRUE(Text::containsControl("a\u0085"));
    EXPECT_TRUE(Text::containsControl("\u009F"));
    EXPECT_TRUE(Text::containsControl("\x7F"));
    EXPECT_FALSE(Text::containsControl("a\u200Bb\u00A0\xFF"));
}

TEST(TextTest, Utf8AndUtf16RoundTrip) {
    const std::string texts[] = {
        "", "abc", "caf\u00E9", "\U0001F600 \U0001D11E", family, std::string("a\0b", 3)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Text::toUtf8(Text::toUtf16(text)), text);
    }
    EXPECT_EQ(Text::toUtf16("\U0001F600"), u"\U0001F600");
    EXPECT_EQ(Text::toUtf16("\U0001F600").size(), 2U);
}

TEST(TextTest, AppendUtf8WritesOneCodePointOrTheReplacementCharacter) {
    const std::pair<char32_t, std::string> cases[] = {
        {U'A', "A"},
        {0xE9, "\xC3\xA9"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0xD800, "\xEF\xBF\xBD"},   // a surrogate
        {0x110000, "\xEF\xBF\xBD"}, // past U+10FFFF
    };
    for (const auto& [point, bytes] : cases) {
        std::string text = "x";
        Text::appendUtf8(text, point);
        EXPECT_EQ(text, "x" + bytes) << static_cast<std::uint32_t>(point);
    }
}

TEST(TextTest, CodePointsAndTheirPlacesOnADisplayedLine) {
    using Places = std::vector<std::size_t>;
    EXPECT_EQ(Text::codePoints("a\U0001F600\xFF"), U"a\U0001F600\uFFFD");
    EXPECT_EQ(Text::visualPositions("ab\U0001F600"), (Places{0, 1, 2}));
    // Hebrew alef, bet, gimel read right to left; a right-to-left run inside left-to-right text
    // turns around in place, and a left-to-right number inside right-to-left text keeps its order.
    EXPECT_EQ(Text::visualPositions("\u05D0\u05D1\u05D2"), (Places{2, 1, 0}));
    EXPECT_EQ(Text::visualPositions("x \u05D0\u05D1"), (Places{0, 1, 3, 2}));
    EXPECT_EQ(Text::visualPositions("\u05D0 12"), (Places{3, 2, 0, 1}));
    // A right-to-left letter beyond the Basic Multilingual Plane (Phoenician alf) is one place.
    EXPECT_EQ(Text::visualPositions("\u05D0\U00010900\u05D1"), (Places{2, 1, 0}));
    EXPECT_TRUE(Text::visualPositions("").empty());
}

TEST(TextTest, IllFormedInputIsReplacedInUtf16AndKeptInUtf8) {
    EXPECT_EQ(Text::toUtf16("a\xFFz\xE2\x82"), u"a\uFFFDz\uFFFD");
    const std::u16string loneSurrogate{u'a', char16_t{0xD800}, u'b'};
    EXPECT_EQ(Text::toUtf8(loneSurrogate), "a\uFFFDb");
    EXPECT_EQ(Text::nfc("e\xFF\u0301"), "e\xFF\u0301");
    EXPECT_EQ(Text::uppercased("a\xFFz"), "A\xFFZ");
    EXPECT_FALSE(Text::canonicallyEqual("\xFF", "\uFFFD"));
}

TEST(TextTest, IsValidUtf8RejectsIllFormedSequences) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"astral", "\xF0\x9F\x98\x80", true},
        {"truncated", "\xC3", false},
        {"overlong slash", "\xC0\xAF", false},
        {"encoded surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"stray continuation", "a\x80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::isValidUtf8(c.text), c.valid);
    }
}

TEST(TextTest, ACountTakesTheSingularExactlyForOne) {
    EXPECT_EQ(Text::counted(1, "image", "images"), "1 image");
    EXPECT_EQ(Text::counted(0, "image", "images"), "0 images");
    EXPECT_EQ(Text::counted(2, "image", "images"), "2 images");
    EXPECT_EQ(Text::counted(-1, "image", "images"), "-1 images");
    EXPECT_EQ(Text::plural(1, "failure", "failures"), "failure");
    EXPECT_EQ(Text::plural(11, "failure", "failures"), "failures");
}

TEST(TextTest, HelpersGiveTheSameResultsOnManyThreads) {
    const std::string text = "e\u0301 " + family + " " + flags;
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (std::size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                const bool ok = Text::graphemeCount(text) == 6 &&
                                Text::canonicallyEqual("e\u0301", "\u00E9") &&
                                Text::isHexColor("#00ff00") && !Text::isHexColor("#00ff00\n");
                failures[t] += ok ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

} // namespace
} // namespace pelorin
