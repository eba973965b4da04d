#include "core/diagnostics/DiagnosticsScrubber.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

struct ScrubCase {
    const char* name;
    std::string message;
    bool kept;
};

// Each identifying pattern with a message it rejects and a near miss it keeps.
TEST(DiagnosticsScrubberTest, PatternTable) {
    const ScrubCase cases[] = {
        {"path after a space", "Could not open /home/ada/minutes", false},
        {"path at the start", "~/Documents could not be read", false},
        {"path after a parenthesis", "The folder (/srv/files) is full", false},
        {"path after an equals sign", "folder=/srv/files", false},
        {"slash inside a word", "Pages 3/4 and/or 5 failed", true},
        {"URL scheme", "Open ftp://example.org first", false},
        {"colon without slashes", "Ratio 3:1 is too low", true},
        {"file name", "Saved minutes.PDF twice", false},
        {"project file name", "Could not save garden.pelorin", false},
        {"extension inside a longer word", "Saved minutes.pdfx twice", true},
        {"hash", "Digest abcdef0123456789abcdef0123456789 differs", false},
        {"UUID", "Project 0F8FAD5B-D9CB-469F-A165-70867728950E failed", false},
        {"part of a UUID", "Project 0F8FAD5B-D9CB-469F-A16 failed", true},
        {"24 token characters", "Token abcdefghijklmnopqrstuvwx failed", false},
        {"23 token characters", "Token abcdefghijklmnopqrstuvw failed", true},
        {"address", "Mail ada@example failed", false},
        {"lone at sign", "Meet @ noon", true},
        {"straight quotes", "The title \"Minutes\" is missing", false},
        {"curly quotes", "The title \u201CMinutes\u201D is missing", false},
        {"one straight quote", "A 5\" screen is too small", true},
        {"unclosed curly quote", "The title \u201CMinutes is missing", true},
        {"only spaces", "  \t \n ", false},
        {"empty", "", false},
    };
    for (const ScrubCase& c : cases) {
        const auto cleaned = DiagnosticsScrubber::clean(c.message, {});
        EXPECT_EQ(cleaned.has_value(), c.kept) << c.name;
    }
}

TEST(DiagnosticsScrubberTest, KeptMessagesAreTrimmed) {
    EXPECT_EQ(DiagnosticsScrubber::clean("\n  The save failed.  \t", {}), "The save failed.");
}

TEST(DiagnosticsScrubberTest, LengthCountsUserPerceivedCharacters) {
    std::string words;
    for (int i = 0; i < 75; ++i)
        words += "abc ";
    ASSERT_EQ(words.size(), 300u);
    EXPECT_TRUE(DiagnosticsScrubber::clean(words.substr(0, 299) + "d", {}));
    EXPECT_FALSE(DiagnosticsScrubber::clean(words + "d", {}));
    // "e" with a combining acute accent is one character: 300 of them are kept.
    std::string accented;
    for (int i = 0; i < 100; ++i)
        accented += "e\u0301e\u0301 ";
    EXPECT_TRUE(DiagnosticsScrubber::clean(accented.substr(0, accented.size() - 1) + "x", {}));
    EXPECT_FALSE(DiagnosticsScrubber::clean(accented + "x", {}));
}

TEST(DiagnosticsScrubberTest, DocumentStringsOfThreeOrMoreCharactersReject) {
    const std::vector<std::string> strings = {"  Garden Minutes ", "ab", " x  "};
    EXPECT_FALSE(DiagnosticsScrubber::clean("Could not export GARDEN minutes now", strings));
    EXPECT_TRUE(DiagnosticsScrubber::clean("Could not export ab or x now", strings));
    EXPECT_TRUE(DiagnosticsScrubber::clean("Could not export the garden now", strings));
    // Canonically equivalent spellings match: a precomposed title, a decomposed message.
    EXPECT_FALSE(DiagnosticsScrubber::clean("The CAFE\u0301 notes failed", {"Café"}));
    EXPECT_FALSE(DiagnosticsScrubber::clean("The Straße notes failed", {"STRASSE"}));
}

} // namespace
} // namespace pelorin
