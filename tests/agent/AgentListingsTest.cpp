/*
 * Pins the tool and prompt listings to a stored JSON file and checks the text and lookup of the
 * prompts. listings() gathers the actual answers into one tree and golden() reads the expected
 * tree, so a single comparison covers them. The prompt tests cut one text at its blank lines and
 * look prompts up by name.
 */
#include "core/agent/AgentPrompts.h"
#include "core/agent/AgentTools.h"
#include "core/json/JsonText.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace pelorin {
namespace {

using json::Value;

// What "tools/list", "prompts/list" and "prompts/get" of every prompt answer.
Value listings() {
    Value tools = Value::array();
    for (const auto& tool : AgentTools::all())
        tools.push_back(tool.object());
    Value prompts = Value::array();
    Value gets = Value::object();
    for (const auto& prompt : AgentPrompts::all()) {
        prompts.push_back(prompt.listing());
        // Keyed by name, so a second prompt of the same name would replace the first here while
        // both stay in the list.
        gets[prompt.name] = prompt.object();
    }
    return {{"tools/list", {{"tools", tools}}},
            {"prompts/list", {{"prompts", prompts}}},
            {"prompts/get", gets}};
}

Value golden() {
    std::ifstream file(test::testSourceFolder() / "golden" / "listings.json", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return json::parse(text.str());
}

TEST(AgentListings, MatchGolden) {
    const Value expected = golden();
    const Value actual = listings();
    EXPECT_EQ(actual, expected) << actual.dump(2);
}

TEST(AgentPrompts, TriageTextHasFiveParagraphs) {
    const std::string text = AgentPrompts::named("triage_folder")->text();
    std::vector<std::string> paragraphs;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\n\n", start);
        // For the last paragraph end is npos; the count is then at least what remains, and substr
        // stops at the end of the text.
        paragraphs.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    // Stops the test on a wrong count, since the lines below index up to 4.
    ASSERT_EQ(paragraphs.size(), 5u);
    EXPECT_TRUE(paragraphs[0].starts_with("Use only the pelorin_ tools."));
    EXPECT_TRUE(paragraphs[1].starts_with("1. Read pelorin_list_documents."));
    EXPECT_TRUE(paragraphs[2].starts_with("2. Ask me"));
    EXPECT_TRUE(paragraphs[3].starts_with("3. Report"));
    EXPECT_TRUE(paragraphs[4].starts_with("Then stop for human review."));
    EXPECT_TRUE(paragraphs[4].ends_with("what you did not check."));
    EXPECT_EQ(text.find("\n\n\n"), std::string::npos);
}

TEST(AgentPrompts, NamedIsExact) {
    // Compares addresses: the lookup must point into the list itself, and this prompt must stay
    // second in it.
    EXPECT_EQ(AgentPrompts::named("triage_folder"), &AgentPrompts::all()[1]);
    EXPECT_EQ(AgentPrompts::named("TRIAGE_FOLDER"), nullptr);
    EXPECT_EQ(AgentPrompts::named("triage"), nullptr);
}

} // namespace
} // namespace pelorin
