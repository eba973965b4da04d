// Exporting the client configuration through the save panel.

#include "Pelorin/model/agent/AgentClientConfiguration.h"
#include "tests/agent_tools/AgentToolsFixture.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace pelorin::test {
namespace {

// The sentence shown after a successful export, which the test compares in full.
constexpr const char* saved = "Private connection settings saved. Add the entry to the client, "
                              "restart its MCP connection, then enable Agent controls here.";

// Drives AgentController through an export with test doubles for the save panel and the worker. A
// test that needs the helper calls `install` before building the controller, starts an export,
// then uses `answer` to choose a path and carry out the write.
class AgentConfigurationExport : public AgentToolsFixture {
protected:
    // An installed tree under `root` with an executable helper.
    void install() {
        root.write("tree/libexec/pelorin/pelorin-mcp", "#!/bin/sh\n");
        ::chmod((root / "tree/libexec/pelorin/pelorin-mcp").c_str(), 0700);
        // The controller is told that the application runs from `tree/bin`, so the helper lookup
        // leads to the sibling `tree/libexec` written above.
        std::filesystem::create_directories(root / "tree/bin");
        doubles.executableFolder = root / "tree/bin";
    }
    // The configuration saved at `path` once the panel's answer is written off the GUI thread.
    void answer(const std::filesystem::path& path) {
        doubles.panels.answer(path);
        // Runs queued jobs until none is left, settling after each so that its result is handled
        // before the next is asked for. The last settle also covers an answer that queued no job.
        while (doubles.worker.runNext())
            settle();
        settle();
    }
    // Reads in binary, so comparisons are byte for byte. A file that cannot be opened gives empty
    // text, not an error.
    static std::string contentOf(const std::filesystem::path& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }
};

TEST_F(AgentConfigurationExport, WithoutTheHelperNoPanelIsShown) {
    AgentController controller{doubles.services()};
    controller.exportConfiguration(false);
    EXPECT_EQ(controller.message(), "Install the complete app including its MCP helper.");
    // The name is still unset, which shows that the panel was never asked to open.
    EXPECT_FALSE(doubles.panels.proposedName);
}

TEST_F(AgentConfigurationExport, SavesANewPrivateFileWithTheStoredToken) {
    install();
    AgentController controller{doubles.services()};
    controller.exportConfiguration(true);
    EXPECT_EQ(doubles.panels.proposedName, "Pelorin-Codex.toml");
    EXPECT_EQ(doubles.panels.saveMessage, AgentClientConfiguration::panelMessage);
    // Exporting settings must not switch agent access on as a side effect.
    EXPECT_FALSE(controller.enabled());
    answer(root / "codex.toml");
    EXPECT_EQ(controller.message(), saved);
    EXPECT_EQ(contentOf(root / "codex.toml"),
              AgentClientConfiguration::text(
                  true, (root / "tree/libexec/pelorin/pelorin-mcp").string(), storedToken()));
    struct stat facts {};
    ASSERT_EQ(::stat((root / "codex.toml").c_str(), &facts), 0);
    // The file contains the token, so only its owner may read it.
    EXPECT_EQ(facts.st_mode & 0777, 0600U);
}

// The user's choice in the panel is not taken as leave to overwrite: the write fails and the old
// content stays.
TEST_F(AgentConfigurationExport, AnExistingFileIsNeverReplaced) {
    install();
    root.write("claude.json", "the user's own settings");
    AgentController controller{doubles.services()};
    controller.exportConfiguration(false);
    answer(root / "claude.json");
    EXPECT_EQ(controller.message(), "An export could not be created safely. Existing files are "
                                    "never overwritten.");
    EXPECT_EQ(contentOf(root / "claude.json"), "the user's own settings");
}

TEST_F(AgentConfigurationExport, ARevocationChangesTheTokenOfLaterExportsOnly) {
    install();
    AgentController controller{doubles.services()};
    controller.exportConfiguration(false);
    answer(root / "first.json");
    controller.exportConfiguration(false);
    answer(root / "second.json");
    const std::string first = contentOf(root / "first.json");
    // Equal files show that the token is kept between exports and not made anew for each one.
    EXPECT_EQ(contentOf(root / "second.json"), first);

    controller.revokeConnection();
    controller.exportConfiguration(false);
    answer(root / "third.json");
    EXPECT_NE(contentOf(root / "third.json"), first);
    // Finding the current token shows that the third file differs because of the new token, and
    // not because it is empty.
    EXPECT_NE(contentOf(root / "third.json").find(storedToken()), std::string::npos);
    EXPECT_EQ(contentOf(root / "first.json"), first);
}

TEST_F(AgentConfigurationExport, ACancelledPanelChangesNothing) {
    install();
    AgentController controller{doubles.services()};
    // A message set beforehand makes it visible if cancelling clears or replaces it.
    controller.setMessage("Earlier outcome.");
    controller.exportConfiguration(false);
    // Answers the panel directly, not through `answer`, which would run the queued jobs and hide a
    // write that should not have been queued.
    doubles.panels.answer(std::nullopt);
    EXPECT_EQ(controller.message(), "Earlier outcome.");
    EXPECT_EQ(doubles.worker.pending(), 0U);
}

} // namespace
} // namespace pelorin::test
