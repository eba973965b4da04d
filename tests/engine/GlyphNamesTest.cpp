#include "engine/inspect/GlyphNames.h"

#include <gtest/gtest.h>

namespace pelorin::engine {
namespace {

struct NameCase {
    const char* name;
    const char* text;
};

TEST(GlyphNames, NamesFollowTheGlyphListRules) {
    const NameCase cases[] = {
        {"A", "A"},
        {"quoteright", "\u2019"},
        {"Euro", "\u20AC"},
        {"fi", "\uFB01"},
        {"f_f_i", "ffi"},         // a ligature of three components
        {"a.sc", "a"},            // a variant suffix is dropped
        {"uni0041", "A"},         // one four-digit group
        {"uni00410042", "AB"},    // two groups
        {"uni004", ""},           // a group of three digits
        {"uni0061a", ""},         // a digit group that is not whole
        {"uni00e9", ""},          // lower-case hexadecimal is not a glyph list name
        {"uniD800", ""},          // a surrogate is no character
        {"u1F600", "\U0001F600"}, // "u" with five digits
        {"u110000", ""},          // beyond Unicode
        {"g123", ""},             // a name that names nothing
        {"f_g123", ""},           // one unknown component spoils the whole name
        {"", ""},
        {".notdef", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GlyphNames::unicodeOf(c.name), c.text) << c.name;
    }
}

TEST(GlyphNames, StandardEncodingsGiveTheirCharacters) {
    struct EncodingCase {
        const char* encoding;
        std::uint32_t code;
        const char* text;
    };
    const EncodingCase cases[] = {
        {"WinAnsiEncoding", 0x41, "A"},
        {"WinAnsiEncoding", 0x80, "\u20AC"},
        {"WinAnsiEncoding", 0x81, ""}, // undefined
        {"WinAnsiEncoding", 0xE9, "\u00E9"},
        {"MacRomanEncoding", 0x8E, "\u00E9"},
        {"MacRomanEncoding", 0xDE, "\uFB01"},
        {"StandardEncoding", 0x27, "\u2019"},
        {"StandardEncoding", 0x60, "\u2018"},
        {"StandardEncoding", 0xE9, ""},
        {"Identity-H", 0x41, ""},
        {"", 0x41, ""},
        {"WinAnsiEncoding", 0x1F, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GlyphNames::fromEncoding(c.encoding, c.code), c.text)
            << c.encoding << " " << c.code;
    }
}

} // namespace
} // namespace pelorin::engine
