/*
 * Checks the configuration text offered to agent clients and the rules for finding the helper
 * program it names. The first argument of `text` and `proposedName` selects the format: true gives
 * the Codex TOML entry, false the Claude JSON entry. Both entries carry the helper's path and the
 * token. Whole texts are compared where the layout matters, single lines where only escaping does.
 */
#include "Pelorin/model/agent/AgentClientConfiguration.h"

#include "core/base/LocalError.h"
#include "tests/support/TemporaryFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

namespace Configuration = AgentClientConfiguration;

// None of these characters needs escaping in TOML or JSON, so the expected texts can embed the
// token unchanged.
const std::string token = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ-_01234";

// The blank line between the two tables counts as one of the eight. The space in the path needs no
// escape inside the quotes.
TEST(AgentClientConfigurationTest, CodexEntryIsEightLinesEachEndedByALineFeed) {
    EXPECT_EQ(Configuration::text(true, "/opt/Pelorin app/libexec/pelorin/pelorin-mcp", token),
              "# Merge this entry into your private Codex config.toml. Keep it out of Git.\n"
              "[mcp_servers.pelorin]\n"
              "command = \"/opt/Pelorin app/libexec/pelorin/pelorin-mcp\"\n"
              "startup_timeout_sec = 20\n"
              "tool_timeout_sec = 30\n"
              "\n"
              "[mcp_servers.pelorin.env]\n"
              "PELORINVELLUM_AGENT_TOKEN = \"" +
                  token + "\"\n");
}

// The keys of the inner object come out in the order args, command, env. The text ends at the
// closing brace, unlike the Codex entry.
TEST(AgentClientConfigurationTest, ClaudeEntryIsSortedWithEmptyArgsAndNoFinalLineFeed) {
    EXPECT_EQ(Configuration::text(false, "/usr/libexec/pelorin/pelorin-mcp", token),
              "{\n"
              "  \"mcpServers\": {\n"
              "    \"pelorin\": {\n"
              "      \"args\": [],\n"
              "      \"command\": \"/usr/libexec/pelorin/pelorin-mcp\",\n"
              "      \"env\": {\n"
              "        \"PELORINVELLUM_AGENT_TOKEN\": \"" +
                  token +
                  "\"\n"
                  "      }\n"
                  "    }\n"
                  "  }\n"
                  "}");
}

TEST(AgentClientConfigurationTest, QuoteAndBackslashInThePathAreEscapedInBothFormats) {
    // The path holds two quotes and a backslash before a `u`. Left single, that backslash would
    // begin a Unicode escape in both formats; doubled, it reads back as the original character.
    const std::string path = "/opt/My \"Q\\uote\"/libexec/pelorin/pelorin-mcp";
    EXPECT_NE(Configuration::text(true, path, token)
                  .find("command = \"/opt/My \\\"Q\\\\uote\\\"/libexec/pelorin/pelorin-mcp\"\n"),
              std::string::npos);
    EXPECT_NE(Configuration::text(false, path, token)
                  .find("\"command\": \"/opt/My \\\"Q\\\\uote\\\"/libexec/pelorin/pelorin-mcp\""),
              std::string::npos);
}

// The byte 0xFF never occurs in valid UTF-8, so the path cannot be written in either format and
// must raise LocalError.
TEST(AgentClientConfigurationTest, APathThatIsNotTextIsRefusedWithASentence) {
    for (const bool codex : {true, false})
        EXPECT_THROW(Configuration::text(codex, "/opt/\xFF/pelorin-mcp", token), LocalError);
}

TEST(AgentClientConfigurationTest, HelperLiesInLibexecBesideTheApplicationsBin) {
    // The helper is found from the parent of the given folder: `/usr/bin` leads to `/usr` and from
    // there into `libexec`.
    EXPECT_EQ(Configuration::helperPath("/usr/bin"), "/usr/libexec/pelorin/pelorin-mcp");
    EXPECT_EQ(Configuration::proposedName(true), "Pelorin-Codex.toml");
    EXPECT_EQ(Configuration::proposedName(false), "Pelorin-Claude.json");
}

// Each refused entry fails for a different reason: a folder has execute bits but is not a file,
// `missing` does not exist, and `plain` is a regular file without an execute bit.
TEST(AgentClientConfigurationTest, OnlyARegularExecutableFileCountsAsTheHelper) {
    TemporaryFolder folder;
    folder.write("runnable", "#!/bin/sh\n");
    folder.write("plain", "text");
    ::chmod((folder / "runnable").c_str(), 0700);
    ::chmod((folder / "plain").c_str(), 0600);
    std::filesystem::create_directory(folder / "folder");
    EXPECT_TRUE(Configuration::isExecutableFile(folder / "runnable"));
    EXPECT_FALSE(Configuration::isExecutableFile(folder / "folder"));
    EXPECT_FALSE(Configuration::isExecutableFile(folder / "missing"));
    EXPECT_FALSE(Configuration::isExecutableFile(folder / "plain"));
}

} // namespace
} // namespace pelorin::test
