/*
 * Checks the rules for creating an agent's observation and shows that reading a stored one does
 * not apply them. create() refuses an unknown criterion, notes outside 10 to 4000 characters and a
 * hash that is not 64 characters long, and it shortens a long client name instead of refusing it.
 * Reading accepts values that break these rules, but fails when a key is missing.
 */
#include "core/agent/AgentObservations.h"

#include "core/agent/AgentFailure.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

// Only the length matters to create(): the case with 64 times z, which is no hexadecimal digit, is
// accepted as well.
const std::string hash(64, 'd');

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(AgentObservation, CreateChecksCriterionNotesAndHashLength) {
    struct Case {
        const char* name;
        std::string criterionID;
        std::string outputSHA256;
        std::string notes;
        bool accepted;
    };
    // The limits are tried on both sides: 9 and 10, 4000 and 4001, 63, 64 and 65. Spaces count as
    // characters, so ten of them are enough.
    const Case cases[] = {
        {"plain", "WCAG-1.1.1", hash, "Alt text is present.", true},
        {"criterion in lower case", "wcag-1.1.1", hash, "Alt text is present.", false},
        {"unknown criterion", "WCAG-4.1.1", hash, "Alt text is present.", false},
        {"nine characters", "PDF-CONTENT", hash, std::string(9, 'n'), false},
        {"ten characters", "PDF-CONTENT", hash, std::string(10, 'n'), true},
        {"ten spaces", "PDF-CONTENT", hash, std::string(10, ' '), true},
        {"ten graphemes", "PDF-CONTENT", hash, repeated("e\u0301", 10), true},
        {"4000 characters", "PDF-CONTENT", hash, std::string(4000, 'n'), true},
        {"4001 characters", "PDF-CONTENT", hash, std::string(4001, 'n'), false},
        {"64 characters not hexadecimal", "PDF-CONTENT", std::string(64, 'z'), "Evidence here.",
         true},
        {"63 characters", "PDF-CONTENT", std::string(63, 'd'), "Evidence here.", false},
        {"65 characters", "PDF-CONTENT", std::string(65, 'd'), "Evidence here.", false},
    };
    for (const Case& c : cases) {
        try {
            AgentObservations::create("Client", c.criterionID, c.outputSHA256, c.notes);
            // Reached only when create() returns, so a case that should have been refused fails
            // here instead of slipping through.
            EXPECT_TRUE(c.accepted) << c.name << " was accepted";
        } catch (const AgentFailure& failure) {
            EXPECT_FALSE(c.accepted) << c.name << " was refused";
            EXPECT_EQ(failure.code, "invalid_observation") << c.name;
            EXPECT_EQ(failure.message,
                      "Use a known review criterion and 10–4,000 characters of evidence.")
                << c.name;
            EXPECT_STREQ(failure.what(), failure.message.c_str());
        }
    }
}

TEST(AgentObservation, KeepsTheFirstEightyCharactersOfTheClient) {
    struct Case {
        const char* name;
        std::string client;
        std::string kept;
    };
    // Three emoji held together by two joiners: five code points that count as one character.
    // After 79 times c it is the 80th character and is kept whole, and the x behind it is the 81st
    // and is dropped.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    const Case cases[] = {
        {"80 characters", std::string(80, 'c'), std::string(80, 'c')},
        {"81 characters", std::string(81, 'c'), std::string(80, 'c')},
        {"joined emoji at 80", std::string(79, 'c') + family + "x", std::string(79, 'c') + family},
        {"combining mark at 80", std::string(79, 'c') + "e\u0301\u0323x",
         std::string(79, 'c') + "e\u0301\u0323"},
    };
    // Fixes the time at 42, so that the date can be compared exactly.
    TestClock clock(Date(42));
    for (const Case& c : cases) {
        const AgentObservation observation =
            AgentObservations::create(c.client, "AT-PRIMARY", hash, "  notes as given  ", clock);
        EXPECT_EQ(observation.client, c.kept) << c.name;
        // The spaces at both ends stay: notes are not trimmed.
        EXPECT_EQ(observation.notes, "  notes as given  ");
        EXPECT_EQ(observation.date, Date(42));
    }
}

TEST(AgentObservation, ReadsStoredObservationsUnchecked) {
    const std::string stored =
        R"({"id":"0F1E2D3C-4B5A-4968-8776-655443322110","date":3,"client":")" +
        std::string(200, 'c') + R"(","criterionID":"nope","outputSHA256":"x","notes":"short"})";
    // 200 is well past the 80 characters that create() keeps, so reading does not shorten the
    // name.
    EXPECT_EQ(test::expectRoundTrip<AgentObservation>(stored).client.size(), 200u);
    for (const char* key : {"id", "date", "client", "criterionID", "outputSHA256", "notes"}) {
        // Parsed afresh in each round, so that exactly one key is missing and the failure must
        // name that key.
        json::Value document = json::parse(stored);
        document.erase(key);
        test::expectFailsAtPath<AgentObservation>({key, document.dump(), key});
    }
}

} // namespace
} // namespace pelorin
