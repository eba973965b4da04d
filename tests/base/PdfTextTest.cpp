#include "core/base/PdfText.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

TEST(PdfTextTest, WellFormedReplacesEachIllFormedSequence) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"well formed stays", "caf\xC3\xA9 \xF0\x9F\x8D\x8F", "caf\xC3\xA9 \xF0\x9F\x8D\x8F"},
        {"empty", "", ""},
        {"byte order mark then FF FE",
         "\xEF\xBB\xBF"
         "ab\xFF\xFE",
         "\xEF\xBB\xBF"
         "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"cut sequence", "a\xE2\x82", "a\xEF\xBF\xBD"},
        {"encoded surrogate", "\xED\xA0\x80z", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
        {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PdfText::wellFormed(c.bytes), c.text);
    }
}

TEST(PdfTextTest, NameTextEscapesWhatIsNoUtf8AndReadsBack) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"plain", "Rectangle", "Rectangle"},
        {"well-formed UTF-8 stays", "Abs\xC3\xA4tze", "Abs\xC3\xA4tze"},
        {"lone lead byte at the end", "Rectangle\xC2", "Rectangle#C2"},
        {"flipped byte", "PDF\xC4ocument", "PDF#C4ocument"},
        {"bytes after a bad one read again", "\xE2\xC3\xA4", "#E2\xC3\xA4"},
        {"every byte of a cut-off sequence", std::string("\xE2\x82") + 'A', "#E2#82A"},
        {"number sign", "A#C2", "A#23C2"},
        {"empty", "", ""},
        {"zero byte", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PdfText::nameText(c.bytes), c.text);
        EXPECT_EQ(PdfText::nameBytes(PdfText::nameText(c.bytes)), c.bytes);
    }
    EXPECT_EQ(PdfText::nameBytes("50#"), "50#");
    EXPECT_EQ(PdfText::nameBytes("a#zz#4"), "a#zz#4");
    EXPECT_EQ(PdfText::nameBytes("#c2#41"), "\xC2"
                                            "A");
}

} // namespace
} // namespace pelorin
