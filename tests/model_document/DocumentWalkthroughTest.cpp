// Starting the guided first document: the sample is written into a private temporary folder,
// opened as a project of its own, and the folder is gone again whatever the open's outcome.

#include "core/guidance/FirstRunWalkthrough.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/storage/FaultyFileSystem.h"

#include <sys/stat.h>

#include <cerrno>

namespace pelorin::test {
namespace {

// The real file system (failing on demand), remembering the folders it was asked to create.
class WatchedFileSystem final : public FileSystem {
public:
    FaultyFileSystem faulty;
    std::vector<std::filesystem::path> folders;

    std::unique_ptr<WritableFile> createNew(const std::filesystem::path& path) override {
        return faulty.createNew(path);
    }
    std::unique_ptr<ReadableFile> openRegular(const std::filesystem::path& path,
                                              std::uint64_t maximumSize) override {
        return faulty.openRegular(path, maximumSize);
    }
    void rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        faulty.rename(from, to);
    }
    void syncFolder(const std::filesystem::path& folder) override { faulty.syncFolder(folder); }
    void remove(const std::filesystem::path& path) override { faulty.remove(path); }
    std::vector<FolderEntry> list(const std::filesystem::path& folder) override {
        return faulty.list(folder);
    }
    // The folder is noted before the call is passed on, so an attempt that fails is recorded too.
    void createFolders(const std::filesystem::path& folder) override {
        folders.push_back(folder);
        faulty.createFolders(folder);
    }
};

// Uses lstat, so a symbolic link would be judged itself and not its target. The mask drops the
// file type bits. A path that cannot be read gives 0, which does not match the modes expected
// below.
unsigned permissions(const std::filesystem::path& path) {
    struct stat facts {};
    if (::lstat(path.c_str(), &facts) != 0)
        return 0;
    return facts.st_mode & 07777u;
}

class DocumentWalkthrough : public ModelFixture {
protected:
    WatchedFileSystem files;
    // A second model beside the fixture's own, because this one has to work on the watched file
    // system. It is declared after files, which it uses until it is destroyed.
    DocumentModel editor{DocumentServices{engine, store, panels, preferences, systemLog, clock,
                                          executor, diagnostics, files, recognition}};
    // The sample folder's and file's modes while the engine read the sample.
    unsigned folderMode = 0;
    unsigned fileMode = 0;

    // The sample's folder exists only for the length of the open, so its modes have to be taken
    // from inside the engine's read. The hook stores them for the test to check afterwards.
    void SetUp() override {
        engine.inspection = *currentProject({node("doc", "Document")}).inspection;
        engine.during = [this] {
            ASSERT_EQ(files.folders.size(), 1u);
            folderMode = permissions(folder());
            fileMode = permissions(folder() / FirstRunWalkthrough::sampleFilename);
        };
    }

    std::filesystem::path folder() const { return files.folders.at(0); }

    // The sample's folder was made in the temporary folder, named by an identifier, and is gone.
    void expectFolderRemoved() const {
        // The check expects a single folder, so a test that starts several walkthroughs has to
        // clear the list between them.
        ASSERT_EQ(files.folders.size(), 1u);
        EXPECT_EQ(folder().parent_path(), std::filesystem::temp_directory_path());
        EXPECT_TRUE(Uuid::parse(folder().filename().string())) << folder();
        EXPECT_FALSE(std::filesystem::exists(folder())) << folder();
    }
};

// The step counts from zero, so 1 is the second step: opening the sample completes the first. The
// modes 0700 and 0600 give access to the owner alone.
TEST_F(DocumentWalkthrough, OpensTheSampleAsItsOwnProjectAndShowsTheSecondStep) {
    editor.startWalkthrough();
    settle();

    ASSERT_TRUE(editor.project());
    EXPECT_EQ(editor.project()->filename, FirstRunWalkthrough::sampleFilename);
    EXPECT_EQ(editor.project()->original, SharedBytes(FirstRunWalkthrough::sample().value()));
    EXPECT_EQ(editor.walkthroughStep(), 1);
    EXPECT_FALSE(editor.error());
    EXPECT_FALSE(editor.busy());
    EXPECT_EQ(store.saves.size(), 1u) << "stored like any other project";
    EXPECT_EQ(folderMode, 0700u);
    EXPECT_EQ(fileMode, 0600u);
    expectFolderRemoved();
}

TEST_F(DocumentWalkthrough, AFailedOrCancelledOpenReportsWhatItShouldAndRemovesTheFolder) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::optional<std::string> error;
        std::optional<std::string> notice;
    };
    const Case cases[] = {
        {"failure", [this] { engine.failure = "The PDF could not be read."; },
         "The PDF could not be read.", std::nullopt},
        {"cancellation",
         [this] {
             // Replaces the hook from SetUp(), so it has to record the folder's mode itself before
             // it cancels. The cancel comes while the engine is reading, when the folder still
             // exists.
             engine.during = [this] {
                 folderMode = permissions(folder());
                 editor.cancel();
             };
         },
         std::nullopt, "Opening cancelled. Your saved work is intact."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.folders.clear();
        engine.failure.reset();
        editor.setError(std::nullopt);
        // Called again in each round to put the standard hook back, and it must come before
        // arrange(), which may replace that hook.
        SetUp();
        c.arrange();
        editor.startWalkthrough();
        settle();
        EXPECT_FALSE(editor.project());
        EXPECT_FALSE(editor.walkthroughStep());
        // A failure sets the error and leaves the notice empty; a cancellation does the reverse.
        EXPECT_EQ(editor.error(), c.error);
        EXPECT_EQ(editor.notice(), c.notice);
        EXPECT_EQ(folderMode, 0700u);
        expectFolderRemoved();
    }
}

TEST_F(DocumentWalkthrough, AFailedWriteShowsTheSystemsSentenceAndLeavesNothing) {
    // The write can fail when the file is created, while it is filled or when it is closed. In the
    // last two cases a file may already be in the folder, and the clean-up must remove both.
    for (const auto operation :
         {FaultyFileSystem::Operation::createNew, FaultyFileSystem::Operation::write,
          FaultyFileSystem::Operation::close}) {
        SCOPED_TRACE(static_cast<int>(operation));
        files.folders.clear();
        editor.setError(std::nullopt);
        files.faulty.fail(operation, ENOSPC);
        editor.startWalkthrough();
        settle();
        // Ends the fault, so the next round fails at its own operation and not at this one.
        files.faulty.recover(operation);
        ASSERT_TRUE(editor.error());
        // Looks for the system's text inside the message, which leaves room for other words around
        // it.
        EXPECT_NE(editor.error()->find("No space left on device"), std::string::npos)
            << *editor.error();
        EXPECT_EQ(engine.calls, 0) << "nothing was opened";
        EXPECT_FALSE(editor.project());
        EXPECT_FALSE(editor.walkthroughStep());
        expectFolderRemoved();
    }
}

// This fails one step earlier than the write errors: there is no folder to put the sample in, and
// the reason must still reach the user.
TEST_F(DocumentWalkthrough, AFolderThatCannotBeMadeIsReported) {
    files.faulty.fail(FaultyFileSystem::Operation::createFolders, EACCES);
    editor.startWalkthrough();
    settle();
    ASSERT_TRUE(editor.error());
    EXPECT_NE(editor.error()->find("Permission denied"), std::string::npos) << *editor.error();
    EXPECT_FALSE(editor.project());
}

// A refused start must not queue anything, so the number of waiting jobs is compared and not just
// the final state. For the busy half, recover() with a stored project keeps the editor occupied.
TEST_F(DocumentWalkthrough, DoesNothingWhileBusyOrUnderAgentControl) {
    editor.setAgentControlEnabled(true);
    editor.startWalkthrough();
    EXPECT_EQ(executor.pending(), 0u);
    editor.setAgentControlEnabled(false);

    store.latest = currentProject();
    editor.recover();
    ASSERT_TRUE(editor.busy());
    // The recovery has work of its own waiting, so the count is taken first and must be the same
    // after the refused start.
    const std::size_t waiting = executor.pending();
    editor.startWalkthrough();
    EXPECT_EQ(executor.pending(), waiting);
    settle();
    EXPECT_TRUE(files.folders.empty());
    EXPECT_FALSE(editor.walkthroughStep());
}

// Being idle when the walkthrough starts is not enough. The recovery begins before any queued work
// has run, so the editor is busy once the sample is ready; the model has to check again, give up
// the open and still remove the folder.
TEST_F(DocumentWalkthrough, AModelThatBecameBusyWhileTheSampleWasWrittenOpensNothing) {
    editor.startWalkthrough();
    store.latest = currentProject();
    editor.recover();
    settle();
    EXPECT_EQ(engine.calls, 0);
    EXPECT_FALSE(editor.walkthroughStep());
    expectFolderRemoved();
}

} // namespace
} // namespace pelorin::test
