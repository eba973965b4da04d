// The input and output folders the user grants to agents.

#include "tests/agent_controller/AgentFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <sys/stat.h>

namespace pelorin::test {
namespace {

// Checks how folders are granted to agents, one for input and one for output, through a panel that
// the test answers itself. A choice passes three points: the panel opens unless a job runs, the
// job check is made again when the answer arrives, and the folder must then prove to be local and
// outside synced storage. A refusal at any point leaves the earlier grant in place. Real folders
// under a temporary root supply the sync markers and links, while doubles stand in for network and
// unreadable file systems.
constexpr const char* granted =
    "Folder access applies to this app session. Document content replies remain controlled "
    "separately.";
constexpr const char* notLocal = "Choose a local folder outside cloud-synced storage.";
constexpr const char* jobRuns = "Finish or cancel the agent operation before changing folders.";

class AgentFolders : public AgentFixture {
protected:
    TemporaryFolder root;

    // Creates missing parents too and accepts a folder that already exists, so it can add a
    // subfolder to a tree made earlier.
    std::filesystem::path folder(const std::string& name) {
        std::filesystem::create_directories(root / name);
        return root / name;
    }

    // Chooses `path` in the panel for the input (false) or output (true) folder.
    void choose(bool output, std::optional<std::filesystem::path> path) {
        // Opening the panel and answering it are separate steps; a test that needs something to
        // happen in between calls them itself. An answer of nullopt stands for a cancelled panel.
        agents.chooseFolder(output);
        ASSERT_TRUE(doubles.panels.chosen) << "no panel was shown";
        doubles.panels.answer(std::move(path));
    }
};

TEST_F(AgentFolders, GrantsALocalFolderHeldOpen) {
    const auto input = folder("in");
    choose(false, input);
    EXPECT_EQ(doubles.panels.folderMessage,
              "Allow agents to open top-level PDFs in this local folder. Choose a folder "
              "containing only documents you intend to work on.");
    ASSERT_TRUE(agents.inputFolder());
    EXPECT_EQ(agents.inputFolder()->path, input);
    EXPECT_EQ(agents.message(), granted);
    EXPECT_FALSE(agents.outputFolder());

    // The grant holds the folder itself: renamed afterwards, it is still the folder reached.
    std::filesystem::rename(input, root / "moved");
    struct stat held {};
    struct stat moved {};
    // Asks the held descriptor, not the path, which no longer exists after the rename. Renaming
    // within one file system keeps the inode number, so equal numbers mean the same folder.
    ASSERT_EQ(fstat(agents.inputFolder()->descriptor->get(), &held), 0);
    ASSERT_EQ(stat((root / "moved").c_str(), &moved), 0);
    EXPECT_EQ(held.st_ino, moved.st_ino);

    choose(true, folder("out"));
    EXPECT_EQ(doubles.panels.folderMessage, "Allow agent exports to this local folder. Existing "
                                            "files will never be overwritten.");
    ASSERT_TRUE(agents.outputFolder());
    EXPECT_EQ(agents.outputFolder()->path, root / "out");
    EXPECT_TRUE(agents.inputFolder());
}

TEST_F(AgentFolders, RefusesWhatIsNotALocalFolderAndKeepsTheEarlierOne) {
    const auto earlier = folder("earlier");
    // Gives the refusals below something to lose: each case checks that this grant survives.
    choose(false, earlier);
    root.write("file.pdf", "%PDF-1.7");
    doubles.folders.remote.insert(folder("nfs"));
    doubles.folders.unreadable.insert(folder("unreadable"));
    struct Case {
        const char* name;
        std::filesystem::path path;
        std::string message;
    };
    // Folders that desktop synchronisation clients keep in step with a server, by their markers.
    root.write("Dropbox/.dropbox", "");
    // The middle part of these journal names varies, so they have to be recognised by how they
    // begin and end.
    root.write("Nextcloud/.sync_4f2a9c.db", "");
    root.write("ownCloud/._sync_0b7e.db", "");
    root.write("Old client/.csync_journal.db", "");
    // This marker is a directory, unlike the files above.
    std::filesystem::create_directories(root / "Sync/.stfolder");
    // Also creates the nested folder that a case below uses, two levels beneath the marker, so the
    // parents must be searched as well. The link itself lies outside Dropbox; only following it to
    // its target reveals the marker.
    std::filesystem::create_directory_symlink(folder("Dropbox/Reports/2024"), root / "link");
    const Case cases[] = {
        {"a file", root / "file.pdf", notLocal},
        {"a network file system", root / "nfs", notLocal},
        {"a Dropbox folder", root / "Dropbox", notLocal},
        {"deep inside a Dropbox folder", root / "Dropbox/Reports/2024", notLocal},
        {"a link into a Dropbox folder", root / "link", notLocal},
        {"a Nextcloud folder", root / "Nextcloud", notLocal},
        {"inside an ownCloud folder", folder("ownCloud/Shared"), notLocal},
        {"an older sync journal", root / "Old client", notLocal},
        {"inside a Syncthing folder", folder("Sync/Papers"), notLocal},
        {"missing", root / "missing", "This folder could not be checked (system code 2)."},
        {"file system not answering", root / "unreadable",
         "This folder could not be checked (system code 5)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose(false, c.path);
        EXPECT_EQ(agents.message(), c.message);
        ASSERT_TRUE(agents.inputFolder());
        EXPECT_EQ(agents.inputFolder()->path, earlier);
    }
    // Names near the markers mark nothing; a folder beside a synced one is granted.
    root.write("Plain/.sync_notes.txt", "");
    root.write("Plain/.dropbox.cache/x", "");
    // Comes last because it succeeds and so replaces the grant that the loop compares with.
    choose(false, root / "Plain");
    EXPECT_EQ(agents.message(), granted);
}

TEST_F(AgentFolders, ACancelledPanelChangesNothing) {
    choose(false, folder("in"));
    // Removes the text of the successful grant, so the check below shows that cancelling sets none
    // of its own.
    agents.setMessage(std::nullopt);
    choose(false, std::nullopt);
    EXPECT_EQ(agents.message(), std::nullopt);
    EXPECT_EQ(agents.inputFolder()->path, root / "in");
}

TEST_F(AgentFolders, NothingChangesWhileAJobRuns) {
    openStored(currentProject());
    switchOn();
    choose(false, folder("in"));
    choose(true, folder("out"));
    // Nothing finishes this job during the test, so it counts as running for both attempts below.
    agents.newJob("pelorin_export");

    // Empties what the earlier choices left behind, so the check below can only see a panel opened
    // by this call.
    doubles.panels.chosen = nullptr;
    agents.chooseFolder(false);
    EXPECT_FALSE(doubles.panels.chosen) << "no panel while a job runs";
    EXPECT_EQ(agents.message(), jobRuns);

    agents.setMessage(std::nullopt);
    // Unlike chooseFolder, clearing during a job is refused without a message.
    agents.clearFolders();
    EXPECT_TRUE(agents.inputFolder());
    EXPECT_TRUE(agents.outputFolder());
    EXPECT_EQ(agents.message(), std::nullopt);
}

TEST_F(AgentFolders, AJobStartedWhileThePanelWasOpenKeepsTheFolder) {
    openStored(currentProject());
    switchOn();
    choose(true, folder("out"));
    // Calls the controller directly, not choose, so that the panel stays open while the job
    // starts. The check made on opening has already passed, so only a second check on the answer
    // can protect the folder.
    agents.chooseFolder(true);
    agents.newJob("pelorin_export");
    // An ordinary local folder, which leaves the running job as the only ground for refusal.
    doubles.panels.answer(folder("other"));
    EXPECT_EQ(agents.message(), jobRuns);
    EXPECT_EQ(agents.outputFolder()->path, root / "out");
}

TEST_F(AgentFolders, ClearingEndsBothGrants) {
    // Agent control is never switched on here: granting and clearing folders do not depend on it.
    choose(false, folder("in"));
    choose(true, folder("out"));
    agents.setMessage(std::nullopt);
    agents.clearFolders();
    EXPECT_FALSE(agents.inputFolder());
    EXPECT_FALSE(agents.outputFolder());
    EXPECT_EQ(agents.message(), std::nullopt);
}

} // namespace
} // namespace pelorin::test
