/*
 * Exercises the encrypted project store on a real temporary folder with an in-memory keyring. Most
 * tests save through the store, wait on the returned future, then judge the result by opening the
 * project again or by comparing the raw bytes of its file. The bytes are telling because saving
 * the same project twice gives different ones, so equal bytes mean that nothing was written. Some
 * tests build a second store over the same folder to play a restarted program, a lost key or a
 * failing disk. The last test has no fixture and checks how the default folder follows from the
 * environment.
 */
#include "core/storage/ProjectStore.h"

#include "core/storage/ProjectKeyProvider.h"

#include "tests/storage/FaultyFileSystem.h"
#include "tests/storage/MemorySecretBackend.h"
#include "tests/storage/ProjectFixture.h"
#include "tests/storage/StorageTesting.h"
#include "tests/support/Sentence.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pelorin {
namespace {

namespace fs = std::filesystem;
using Kind = ProjectFailure::Kind;

class ProjectStoreTest : public ::testing::Test {
protected:
    // Each call gives a new provider over the same keyring and folder, so a second store built
    // from it finds the key that the first one made.
    ProjectKeyProvider keyProvider() const { return ProjectKeyProvider(keyring, directory); }
    Bytes fileOf(const LocalProject& project) const {
        return test::readBytes(directory / (project.id.text() + ".pelorin"));
    }
    // Waiting with get() also rethrows a failed save, so the lines after a call can rely on the
    // finished file.
    void save(const LocalProject& project) { store.save(project).get(); }

    // The order of these members matters, as they are initialised from top to bottom: keyring
    // takes backend, directory takes home, and store takes directory and, through keyProvider(),
    // keyring. Declaring store earlier would read members that do not exist yet. Destruction runs
    // the other way, so the store is gone before its folder is deleted.
    const std::shared_ptr<test::MemorySecretBackend> backend =
        std::make_shared<test::MemorySecretBackend>();
    const SecureStore keyring{"io.pelorin.Pelorin.projects", backend};
    const test::TemporaryFolder home;
    // The temporary folder itself is all that exists here; the three levels below it are left to
    // the store.
    const fs::path directory = home / "data" / "Pelorin" / "Projects";
    ProjectStore store{directory, keyProvider()};
};

TEST_F(ProjectStoreTest, FirstSaveMakesTheKeyTheFolderAndTheFile) {
    const LocalProject project = test::sampleProject();
    save(project);
    EXPECT_EQ(keyring.read("project-master-key")->size(), 32u);
    EXPECT_EQ(fs::status(directory).permissions(), fs::perms::owner_all);
    EXPECT_EQ(test::encoded(store.open(project.id).get()), test::encoded(project));
}

TEST_F(ProjectStoreTest, ALostKeyIsNeverReplaced) {
    const LocalProject project = test::sampleProject();
    save(project);
    // The item disappears (another keyring restored, say).
    auto emptied = std::make_shared<test::MemorySecretBackend>();
    // Same service and folder, but an empty keyring: a project file without its key. That is what
    // tells a lost key from a first start, where a new key may be made.
    ProjectStore lost(directory,
                      ProjectKeyProvider(SecureStore(keyring.service(), emptied), directory));
    EXPECT_EQ(test::projectFailureOf([&] { lost.save(project).get(); }), Kind::keyMissing);
    EXPECT_EQ(test::projectFailureOf([&] { lost.open(project.id).get(); }), Kind::keyMissing);
    // The listing itself succeeds. A project that cannot be opened becomes an entry with its own
    // failure instead of failing the whole call.
    const SavedProjectListing listing = lost.list().get();
    ASSERT_EQ(listing.unavailable.size(), 1u);
    EXPECT_EQ(listing.unavailable[0].failure.kind(), Kind::keyMissing);
    // None of the three calls may leave a new key behind: it could not open the old file and would
    // hide the loss.
    EXPECT_FALSE(emptied->read(keyring.service(), "project-master-key"));
}

TEST_F(ProjectStoreTest, RuleLibraryKeepsRulesEncryptedBesideTheProjects) {
    EXPECT_TRUE(store.rules().get().empty());
    auto rule =
        LocalRepairRule::make("Reports", "en-GB", true, true, "{title}", true, std::nullopt);
    store.saveRule(rule).get();
    store
        .addRules(
            {LocalRepairRule::make("Forms", "", false, false, std::nullopt, std::nullopt, true)})
        .get();
    // The id stays the same, so the save replaces the rule instead of adding one. The changed rule
    // also moves to the end: Reports, Forms becomes Forms, Annual reports.
    rule.name = "Annual reports";
    store.saveRule(rule).get();
    const auto rules = store.rules().get();
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].name, "Forms");
    EXPECT_EQ(rules[1].name, "Annual reports");
    bool plainTextOnDisk = false;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const Bytes bytes = test::readBytes(entry.path());
        // Every file in the folder is searched for the name, and |= keeps a hit from an earlier
        // file.
        plainTextOnDisk |= textView(bytes).find("Annual reports") != std::string_view::npos;
    }
    EXPECT_FALSE(plainTextOnDisk);
    store.removeRule(rule.id).get();
    EXPECT_EQ(store.rules().get().size(), 1u);
}

TEST_F(ProjectStoreTest, RulesAreSavedOnlyWithNamesTheyCanRunWith) {
    const std::string sentence = "Use a template name and a language code such as en-GB, or leave "
                                 "language empty to preserve it.";
    auto rule = LocalRepairRule::make(std::string(600'000, 'n'), "", false, false, std::nullopt,
                                      std::nullopt, std::nullopt);
    EXPECT_EQ(test::sentenceOf([&] { store.saveRule(rule).get(); }), sentence);
    EXPECT_EQ(test::sentenceOf([&] { store.addRules({rule}).get(); }), sentence);
    rule.name = " ";
    EXPECT_EQ(test::sentenceOf([&] { store.saveRule(rule).get(); }), sentence);
    // 120 characters are accepted, where 600,000 and a lone space were not. The count of 1 below
    // also shows that the refused calls stored nothing.
    rule.name = std::string(120, 'n');
    store.saveRule(rule).get();
    EXPECT_EQ(store.rules().get().size(), 1u);
}

TEST_F(ProjectStoreTest, StaleSavesAreDropped) {
    LocalProject project = test::sampleProject();
    project.revision = 5;
    save(project);
    // Kept as raw bytes, because opening the project could not tell a dropped save from one that
    // wrote the same content again.
    const Bytes five = fileOf(project);
    project.revision = 4;
    save(project);
    EXPECT_EQ(fileOf(project), five) << "revision 4 after 5 writes nothing";
    project.revision = 5;
    save(project);
    EXPECT_NE(fileOf(project), five) << "the same revision is saved again";

    // Opening records the revision too.
    project.revision = 7;
    save(project);
    // A new store has made no saves of its own to compare with. Opening the file must teach it
    // revision 7, or the save of 6 below would overwrite newer work.
    ProjectStore restarted(directory, keyProvider());
    restarted.open(project.id).get();
    const Bytes seven = fileOf(project);
    project.revision = 6;
    restarted.save(project).get();
    EXPECT_EQ(fileOf(project), seven);
}

TEST_F(ProjectStoreTest, AFailedSaveRecordsNothing) {
    LocalProject project = test::sampleProject();
    project.revision = 3;
    save(project);
    // Declared before the store that works through it, so it outlives that store. Faults switched
    // on later still reach the store.
    test::FaultyFileSystem fileSystem;
    ProjectStore failing(directory, keyProvider(), fileSystem);
    // Puts revision 3 on record, the number that the later save of 4 is measured against.
    failing.open(project.id).get();
    // With the rename failing, the save of revision 9 throws. Had 9 been recorded before the file
    // was in place, the save of 4 would be dropped as stale.
    fileSystem.fail(test::FaultyFileSystem::Operation::rename);
    project.revision = 9;
    EXPECT_THROW(failing.save(project).get(), LocalError);
    fileSystem.recover(test::FaultyFileSystem::Operation::rename);
    const Bytes three = fileOf(project);
    project.revision = 4;
    failing.save(project).get();
    EXPECT_NE(fileOf(project), three) << "revision 9 was never saved, so 4 is not stale";
}

TEST_F(ProjectStoreTest, ArchivingCountsOneRevision) {
    LocalProject project = test::sampleProject();
    project.revision = 7;
    save(project);
    // The store raises the revision itself: the saved project goes from 7 to 8, while the local
    // copy here stays at 7.
    store.setArchived(project.id, true).get();
    const LocalProject archived = store.open(project.id).get();
    EXPECT_EQ(archived.revision, 8u);
    EXPECT_TRUE(archived.archivedAt);
    EXPECT_TRUE(store.list().get().projects[0].archived);
}

TEST_F(ProjectStoreTest, ARemovedProjectIsNeverStale) {
    LocalProject project = test::sampleProject();
    project.revision = 10;
    save(project);
    // Takes the file name, not the id. Removal must also forget revision 10, or the save of 1
    // below would be dropped and the open would find no file.
    store.remove(project.id.text() + ".pelorin").get();
    project.revision = 1;
    save(project);
    EXPECT_EQ(store.open(project.id).get().revision, 1u);
}

TEST_F(ProjectStoreTest, OperationsRunInOrderOnOneWorker) {
    // The futures are collected instead of waited on, so saves may still be queued when the open
    // is requested. It sees revision 20 only if it runs after all of them.
    std::vector<std::future<void>> saves;
    LocalProject project = test::sampleProject();
    for (std::uint64_t revision = 1; revision <= 20; ++revision) {
        project.revision = revision;
        saves.push_back(store.save(project));
    }
    auto opened = store.open(project.id);
    EXPECT_EQ(opened.get().revision, 20u);
    for (auto& saved : saves)
        EXPECT_NO_THROW(saved.get());
    EXPECT_EQ(store.recoverLatest().get()->id, project.id);
}

TEST(ProjectStoreFolder, FollowsTheDataHome) {
    const char* data = std::getenv("XDG_DATA_HOME");
    // Copied at once, since setenv may invalidate the pointer from getenv. From here on, data only
    // tells whether the variable was set.
    const std::string saved = data != nullptr ? data : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(ProjectStore::defaultDirectory(), fs::path("/data/home/Pelorin/Projects"));
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // A relative XDG_DATA_HOME counts as unset, so the folder falls back to the one under HOME.
    EXPECT_EQ(ProjectStore::defaultDirectory(),
              fs::path(std::getenv("HOME")) / ".local/share/Pelorin/Projects");
    // Without an absolute HOME the password database's home serves.
    const UserFolders::Sources passwordHome{[](const char*) { return nullptr; },
                                            [] { return std::string("/home/someone"); }};
    EXPECT_EQ(ProjectStore::defaultDirectory(passwordHome),
              fs::path("/home/someone/.local/share/Pelorin/Projects"));
    // Without an absolute home the folder would follow the working folder: refused instead.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        // Both sources give the same unusable home. Null becomes an empty text in the second,
        // since a std::string cannot be built from a null pointer.
        const UserFolders::Sources noHome{[=](const char*) { return unusable; },
                                          [=] { return std::string(unusable ? unusable : ""); }};
        EXPECT_EQ(test::sentenceOf([&] { ProjectStore::defaultDirectory(noHome); }),
                  ProjectStore::noHomeSentence);
    }
    // Restores the variable for other tests in this process. Unset and empty are different states,
    // hence the check of data and not of saved.
    if (data != nullptr) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

} // namespace
} // namespace pelorin
