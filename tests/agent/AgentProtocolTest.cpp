/*
 * Pins the agent protocol's limits, versions and file names, its text encoding, and its checks of
 * token, revision and access. The revision, content and access checks refuse by throwing, and
 * failureCode() turns that into the failure's code, or "passes" when nothing is thrown, so both
 * results compare as text. The token check answers with a bool instead, and text or numbers that
 * cannot be encoded raise a JsonError.
 */
#include "core/agent/AgentProtocol.h"

#include "core/agent/AgentFailure.h"
#include "core/agent/AgentObservations.h"
#include "core/json/JsonError.h"

#include "tests/agent/FailureCode.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace pelorin {
namespace {

using test::failureCode;

TEST(AgentProtocol, RevisionsAndTransportConstants) {
    EXPECT_EQ(AgentProtocol::maximumMessageBytes, 1'048'576u);
    EXPECT_EQ(
        AgentProtocol::supportedVersions,
        (std::array<std::string_view, 4>{"2026-07-28", "2025-11-25", "2025-06-18", "2024-11-05"}));
    // Five times the message limit above: 5 × 1,048,576 = 5,242,880 bytes.
    EXPECT_EQ(AgentProtocol::Transport::maximumReplyBytes, 5'242'880u);
    EXPECT_EQ(AgentProtocol::Transport::deadline.count(), 15);
    // The first 16 hexadecimal digits of the SHA-256 of the executable's real path.
    EXPECT_EQ(AgentProtocol::Transport::socketName("/opt/pelorin/bin/pelorin"),
              "agent-ff4c530d529628b5.sock");
    // The same digits as in the socket name: both names come from the one path and differ only in
    // their ending, so a lock can be matched to its socket.
    EXPECT_EQ(AgentProtocol::Transport::lockName("/opt/pelorin/bin/pelorin"),
              "agent-ff4c530d529628b5.lock");
}

TEST(AgentProtocol, FailureObject) {
    EXPECT_EQ(AgentProtocol::encoded(AgentFailure("busy", "Wait.").object()),
              R"({"error":{"code":"busy","message":"Wait."}})");
    // what() gives the message alone, without the code.
    EXPECT_STREQ(AgentFailure("busy", "Wait.").what(), "Wait.");
}

TEST(AgentProtocol, EncodedSortsKeysAndLeavesSlashes) {
    // The keys are given as b, a and path, list, so the sorted output cannot come from keeping the
    // order of insertion.
    const json::Value value = {{"b", json::Value::object()},
                               {"a", {{"path", "a/b"}, {"list", json::Value::array({1, 2.5})}}}};
    EXPECT_EQ(AgentProtocol::encoded(value), R"({"a":{"list":[1,2.5],"path":"a/b"},"b":{}})");
}

TEST(AgentProtocol, EncodedRefusesWhatJsonCannotHold) {
    // JSON has no notation for infinity, so encoding must throw rather than write some substitute.
    const json::Value notFinite = {{"ratio", std::numeric_limits<double>::infinity()}};
    EXPECT_THROW(AgentProtocol::encoded(notFinite), json::JsonError);
    // The byte 0xFF occurs nowhere in valid UTF-8.
    EXPECT_THROW(AgentProtocol::encoded(json::Value("\xff")), json::JsonError);
}

TEST(AgentProtocol, ObjectWritesRecordsAsReports) {
    const AgentObservation observation = AgentObservations::create(
        "Claude", "WCAG-1.1.1", std::string(64, 'a'), "Alt text is present.");
    const json::Value tree = AgentProtocol::object(observation);
    // Stops here if the tree is no object, because the lookups below need one.
    ASSERT_TRUE(tree.is_object());
    // Dates travel as ISO 8601 text, as in the evidence report.
    EXPECT_TRUE(tree.at("date").is_string());
    EXPECT_TRUE(tree.at("date").get<std::string>().ends_with("Z"));
    EXPECT_EQ(tree.at("criterionID"), "WCAG-1.1.1");
}

TEST(AgentProtocol, TomlString) {
    const struct {
        const char* name;
        std::string value;
        std::string toml;
    } cases[] = {
        {"slash, quote and line break", "a/\"b\"\nc", R"("a/\"b\"\nc")"},
        {"backslash", "C:\\x", R"("C:\\x")"},
        {"short escapes", "\t\r\b\f", R"("\t\r\b\f")"},
        {"other control character", std::string("\x01", 1), R"("\u0001")"},
        {"DEL, which TOML forbids raw", "a\x7F", R"("a\u007F")"},
        {"non-ASCII stays", "Pelorin – é", "\"Pelorin – é\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AgentProtocol::tomlString(c.value), c.toml) << c.name;
    // 0xC3 opens a two-byte UTF-8 sequence and nothing follows it, so the text is refused rather
    // than passed through, unlike the complete é above.
    EXPECT_THROW(AgentProtocol::tomlString("\xc3"), json::JsonError);
}

TEST(AgentProtocol, MatchesToken) {
    const std::string token(43, 'k');
    // Equal up to the final byte, so a comparison that stops short of the end would accept it.
    std::string lastDiffers = token;
    lastDiffers.back() = 'j';
    const std::string multiByte = std::string(42, 'k') + "é"; // 43 characters, 44 bytes
    // Equality is not enough: both sides must also be 43 bytes long. That is why two equal texts
    // of 42 bytes do not match, nor do two empty ones, so an empty stored token admits nobody.
    const struct {
        const char* name;
        std::string given;
        std::string stored;
        bool matches;
    } cases[] = {
        {"equal 43 bytes", token, token, true},
        {"equal 42 bytes", std::string(42, 'k'), std::string(42, 'k'), false},
        {"43 characters in 44 bytes", multiByte, token, false},
        {"last byte differs", lastDiffers, token, false},
        {"empty", "", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AgentProtocol::matchesToken(c.given, c.stored), c.matches) << c.name;
}

TEST(AgentProtocol, CheckRevision) {
    // Written in upper case on purpose: the id is compared as text, so the same id in lower case
    // below counts as stale.
    const Uuid id = *Uuid::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    const AgentProjectRevision open{id, 7};
    // With no project open, the only pair that passes is the id "none" with revision 0.
    const std::optional<AgentProjectRevision> none;
    // A missing or mistyped argument gives the same stale_document as an outdated one. Numbers are
    // compared by value, so 7.0 passes for 7, but -0.5 is refused although cutting off its
    // fraction would give 0.
    const struct {
        const char* name;
        json::Value arguments;
        std::optional<AgentProjectRevision> project;
        std::string outcome;
    } cases[] = {
        {"none at revision 0", {{"project_id", "none"}, {"expected_revision", 0}}, none, "passes"},
        {"none at revision 1",
         {{"project_id", "none"}, {"expected_revision", 1}},
         none,
         "stale_document"},
        {"other project with none open",
         {{"project_id", id.text()}, {"expected_revision", 0}},
         none,
         "stale_document"},
        {"open project", {{"project_id", id.text()}, {"expected_revision", 7}}, open, "passes"},
        {"revision written as 7.0",
         {{"project_id", id.text()}, {"expected_revision", 7.0}},
         open,
         "passes"},
        {"lower-case id",
         {{"project_id", "6f9619ff-8b86-d011-b42d-00c04fc964ff"}, {"expected_revision", 7}},
         open,
         "stale_document"},
        {"older revision",
         {{"project_id", id.text()}, {"expected_revision", 6}},
         open,
         "stale_document"},
        {"revision missing", {{"project_id", id.text()}}, open, "stale_document"},
        {"revision as text",
         {{"project_id", id.text()}, {"expected_revision", "7"}},
         open,
         "stale_document"},
        {"revision as true",
         {{"project_id", "none"}, {"expected_revision", false}},
         none,
         "stale_document"},
        {"negative revision",
         {{"project_id", "none"}, {"expected_revision", -0.5}},
         none,
         "stale_document"},
        {"id missing", {{"expected_revision", 7}}, open, "stale_document"},
        {"id as number", {{"project_id", 1}, {"expected_revision", 0}}, none, "stale_document"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureCode([&] { AgentProtocol::checkRevision(c.arguments, c.project); }),
                  c.outcome)
            << c.name;
    }
}

TEST(AgentProtocol, RequireContentAndAccess) {
    EXPECT_EQ(failureCode([] { AgentProtocol::requireContent(false, false); }), "passes");
    EXPECT_EQ(failureCode([] { AgentProtocol::requireContent(true, true); }), "passes");
    // Of the three pairs tried, only this one is refused: the second flag matters once the first
    // is set.
    EXPECT_EQ(failureCode([] { AgentProtocol::requireContent(true, false); }),
              "content_not_shared");
    // The first row is both paused and busy and reports control_paused, so that check comes first.
    // Being busy is refused only when the call needs an idle application: {true, true, false}
    // passes.
    const struct {
        bool enabled, busy, needsIdle;
        const char* outcome;
    } cases[] = {
        {false, true, true, "control_paused"},
        {false, false, false, "control_paused"},
        {true, true, true, "busy"},
        {true, true, false, "passes"},
        {true, false, true, "passes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            failureCode([&] { AgentProtocol::requireAccess(c.enabled, c.busy, c.needsIdle); }),
            c.outcome)
            << c.enabled << c.busy << c.needsIdle;
    }
}

} // namespace
} // namespace pelorin
