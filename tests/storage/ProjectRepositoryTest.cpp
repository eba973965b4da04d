/*
 * Saves, lists, recovers, opens and removes encrypted project files in a temporary library folder.
 * The fixture hands the repository a key function that counts its calls and can be made to throw,
 * so tests can check when the key is requested and how its failure is reported. Problems with a
 * single file become entries in the listing, whereas a folder that cannot be read is an error.
 * Opening an older file migrates it in memory and first keeps a copy of its bytes beside it. The
 * last test covers renaming and archiving on the project itself.
 */
#include "core/storage/ProjectRepository.h"

#include "core/project/LocalProject.h"
#include "core/storage/ProjectContainer.h"

#include "tests/storage/FaultyFileSystem.h"
#include "tests/storage/ProjectFixture.h"
#include "tests/storage/StorageTesting.h"
#include "tests/support/Sentence.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

namespace fs = std::filesystem;
using Kind = ProjectFailure::Kind;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // Directory iteration has no defined order, so names are sorted before tests compare them. The
    // order is by byte: digits, then capitals, then small letters.
    std::sort(names.begin(), names.end());
    return names;
}

// Holds one repository over a folder that does not exist until something creates it. Members are
// initialized in the order they are declared, so home must stay before directory, and directory
// before repository, which is built from it.
class ProjectRepositoryTest : public ::testing::Test {
protected:
    // A project saved at the given modification time (of its file, too).
    LocalProject saved(const std::string& name, double modified) {
        LocalProject project = test::sampleProject(name);
        project.modifiedAt = Date(modified);
        repository.save(project);
        // Saves in a test happen almost at once, so their file times could tie. Offsets in whole
        // seconds from now give a clear order: a file saved with 200 is 100 seconds newer than one
        // saved with 100.
        fs::last_write_time(repository.fileOf(project.id),
                            fs::file_time_type::clock::now() +
                                std::chrono::seconds(static_cast<long>(modified)));
        return project;
    }

    // A project whose file holds an older description, so that opening it migrates it.
    Uuid savedOlder() {
        // The description is a current one relabelled as version 1, and it is written through the
        // container directly because repository.save would store the current version. That is also
        // why the folder has to be created here.
        LocalProject project = test::sampleProject("older.pdf");
        json::Value description = json::parse(test::encoded(project));
        description["schemaVersion"] = 1;
        fs::create_directories(directory);
        ContainerFormat::write({SharedBytes(byteView(description.dump())), project.original, {}},
                               key, repository.fileOf(project.id), FileSystem::real());
        return project.id;
    }

    const test::TemporaryFolder home;
    const fs::path directory = home / "Pelorin" / "Projects";
    const SymmetricKey key = SymmetricKey::random();
    // Null means the key is given normally; a test sets it to make later requests throw.
    std::exception_ptr keyFailure;
    int keyRequests = 0;
    // The key function captures this and reads the members at each call, so a test can change
    // keyFailure after the repository was built.
    ProjectRepository repository{directory, [this] {
                                     ++keyRequests;
                                     if (keyFailure)
                                         std::rethrow_exception(keyFailure);
                                     return key;
                                 }};
};

TEST_F(ProjectRepositoryTest, SavesIntoAPrivateFolderAndOpens) {
    const LocalProject project = test::sampleProject();
    repository.save(project);
    // The parent folder is checked as well: both levels were created by the save, and both must be
    // closed to other users.
    EXPECT_EQ(fs::status(home / "Pelorin").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(directory).permissions(), fs::perms::owner_all);
    EXPECT_EQ(namesIn(directory), std::vector<std::string>{project.id.text() + ".pelorin"});
    // The encoded texts cover the whole project, so a field lost between saving and opening shows
    // up here.
    EXPECT_EQ(test::encoded(repository.open(project.id)), test::encoded(project));
}

TEST_F(ProjectRepositoryTest, AnEmptyOrMissingLibraryNeverAsksForTheKey) {
    EXPECT_TRUE(repository.list().projects.empty());
    EXPECT_FALSE(repository.recoverLatest());
    fs::create_directories(directory);
    // A file without the project extension is neither a project nor an unreadable one, and its
    // presence must not lead to a keyring prompt.
    test::writeBytes(directory / "local-rules.encrypted", byteView("rules"));
    const SavedProjectListing listing = repository.list();
    EXPECT_TRUE(listing.projects.empty());
    EXPECT_TRUE(listing.unavailable.empty());
    EXPECT_EQ(keyRequests, 0);
}

TEST_F(ProjectRepositoryTest, ListsReadableAndUnreadableFiles) {
    const LocalProject older = saved("older.pdf", 100);
    LocalProject newer = saved("newer.pdf", 200);
    newer.setArchived(true);
    // Archiving changed just the object in memory; the second save puts it in the file that the
    // listing reads.
    repository.save(newer);
    test::writeBytes(directory / "B.pelorin", byteView("not a project"));
    test::writeBytes(directory / "A.pelorin", {});
    // This one starts with a magic the repository recognizes but has nothing after it, so it is
    // reported as wrongKeyOrDamaged, while the empty file and the plain text are not projects at
    // all.
    test::writeBytes(directory / "a.pelorin", byteView("PELORINVELLUM2\n"));
    // A file moved to another project's name.
    const LocalProject moved = saved("moved.pdf", 50);
    const Uuid other = *Uuid::parse("00000000-0000-4000-8000-000000000001"); // sorts first
    // The content still decrypts under the same key; what gives the move away is that the identity
    // inside differs from the file name.
    fs::rename(repository.fileOf(moved.id), repository.fileOf(other));

    // The saves above asked for the key too, so the count restarts. The listing must then ask
    // once, however many files it reads.
    keyRequests = 0;
    const SavedProjectListing listing = repository.list();
    EXPECT_EQ(keyRequests, 1);
    ASSERT_EQ(listing.projects.size(), 2u);
    // The newest project comes first: 200 before 100.
    EXPECT_EQ(listing.projects[0].name, "newer.pdf");
    EXPECT_TRUE(listing.projects[0].archived);
    EXPECT_EQ(listing.projects[1].id, older.id);
    EXPECT_EQ(listing.projects[1].pages, 3);
    EXPECT_FALSE(listing.projects[1].archived);

    std::vector<std::pair<std::string, Kind>> unavailable;
    for (const auto& file : listing.unavailable) {
        unavailable.emplace_back(file.fileName, file.failure.kind());
    }
    // Unavailable files come sorted by name in byte order, so "B" precedes "a".
    EXPECT_EQ(unavailable, (std::vector<std::pair<std::string, Kind>>{
                               {other.text() + ".pelorin", Kind::identityMismatch},
                               {"A.pelorin", Kind::notAProject},
                               {"B.pelorin", Kind::notAProject},
                               {"a.pelorin", Kind::wrongKeyOrDamaged}}));
    // Index 2 is B.pelorin, whose text "not a project" is 13 bytes long. Size and time are known
    // even though the content cannot be read.
    EXPECT_EQ(listing.unavailable[2].sizeBytes, 13);
    EXPECT_TRUE(listing.unavailable[2].modified);
    EXPECT_EQ(test::projectFailureOf([&] { repository.open(other); }), Kind::identityMismatch);
}

TEST_F(ProjectRepositoryTest, AKeyFailureMakesEveryFileUnavailable) {
    // Both saves need a working key, so the failures are set afterwards.
    saved("one.pdf", 1);
    saved("two.pdf", 2);
    // A ProjectFailure from the key function keeps its kind; another exception, such as the
    // runtime_error here, is listed as an unavailable keyring.
    const struct {
        const char* name;
        std::exception_ptr failure;
        Kind listed;
    } cases[] = {
        {"locked keyring", std::make_exception_ptr(ProjectFailure(Kind::keychainUnavailable)),
         Kind::keychainUnavailable},
        {"lost key", std::make_exception_ptr(ProjectFailure(Kind::keyMissing)), Kind::keyMissing},
        {"other error", std::make_exception_ptr(std::runtime_error("D-Bus")),
         Kind::keychainUnavailable},
    };
    for (const auto& c : cases) {
        keyFailure = c.failure;
        const SavedProjectListing listing = repository.list();
        EXPECT_TRUE(listing.projects.empty()) << c.name;
        ASSERT_EQ(listing.unavailable.size(), 2u) << c.name;
        for (const auto& file : listing.unavailable)
            EXPECT_EQ(file.failure.kind(), c.listed);
    }
    // The last case's failure is still set, so these files are listed under an unavailable
    // keyring. They may open once the keyring does, and offering to remove them could cost the
    // user good projects.
    EXPECT_FALSE(repository.list().unavailable[0].failure.canOfferRemoval());
}

TEST_F(ProjectRepositoryTest, ListingDeletesStaleTemporaryFilesOnly) {
    fs::create_directories(directory);
    // The ending decides: the first two names end in ".saving", hidden or not, and are deleted.
    // The third ends in ".pelorin", so it stays and is listed as unavailable because its single
    // byte is no project.
    for (const char* name : {"a.saving", ".X.saving", "a.saving.pelorin"}) {
        test::writeBytes(directory / name, byteView("x"));
    }
    const SavedProjectListing listing = repository.list();
    EXPECT_EQ(namesIn(directory), std::vector<std::string>{"a.saving.pelorin"});
    ASSERT_EQ(listing.unavailable.size(), 1u);
}

TEST_F(ProjectRepositoryTest, ListingLimit) {
    fs::create_directories(directory);
    for (int i = 0; i < 1000; ++i) {
        test::writeBytes(directory / (std::to_string(i) + ".pelorin"), {});
    }
    // Copies kept from a migration do not count, so 1001 files on disk are still 1000 projects.
    // The next file makes 1001 projects, and the listing is refused as a whole instead of being
    // cut short.
    test::writeBytes(directory / "0.pelorin-before-migration", {});
    EXPECT_EQ(repository.list().unavailable.size(), 1000u);
    test::writeBytes(directory / "1000.pelorin", {});
    EXPECT_EQ(test::sentenceOf([&] { repository.list(); }),
              "The project library exceeds this version's listing limit.");
}

TEST_F(ProjectRepositoryTest, AFolderThatCannotBeListedIsAnError) {
    fs::create_directories(directory.parent_path());
    // A missing folder reads as an empty library, but a path that exists and is not a folder must
    // not, or the user would be told that there are no projects.
    test::writeBytes(directory, byteView("a file where the folder belongs"));
    EXPECT_THROW(repository.list(), std::system_error);
    EXPECT_THROW(repository.recoverLatest(), std::system_error);
    EXPECT_THROW(repository.save(test::sampleProject()), std::system_error);
}

TEST_F(ProjectRepositoryTest, RecoversTheNewestUsableProject) {
    const LocalProject oldest = saved("oldest.pdf", 10);
    LocalProject archived = saved("archived.pdf", 40);
    archived.setArchived(true);
    repository.save(archived);
    // Saving again gave the file a fresh time, so the offset is set once more. The archived
    // project is then the newest, and recovery must pass over it to the one at 10.
    fs::last_write_time(repository.fileOf(archived.id),
                        fs::file_time_type::clock::now() + std::chrono::seconds(40));
    EXPECT_EQ(repository.recoverLatest()->id, oldest.id);

    const LocalProject damaged = saved("damaged.pdf", 30);
    Bytes bytes = test::readBytes(repository.fileOf(damaged.id));
    // One flipped bit in the last byte is enough to make the file fail to open.
    bytes.back() ^= 1;
    test::writeBytes(repository.fileOf(damaged.id), bytes);
    // Rewriting the bytes also reset the time. At 30 the damaged file is tried before the one at
    // 10.
    fs::last_write_time(repository.fileOf(damaged.id),
                        fs::file_time_type::clock::now() + std::chrono::seconds(30));
    EXPECT_EQ(repository.recoverLatest()->id, oldest.id) << "no failure when an older one opens";

    // Now no usable project is left: one is archived, one is damaged and one has a name that is no
    // identity. The failure reported is the damaged file's.
    fs::remove(repository.fileOf(oldest.id));
    test::writeBytes(directory / "not-a-uuid.pelorin", byteView("skipped silently"));
    EXPECT_EQ(test::projectFailureOf([&] { repository.recoverLatest(); }), Kind::wrongKeyOrDamaged);
}

TEST_F(ProjectRepositoryTest, RemoveRefusesWhatIsNotAProjectFileName) {
    // Names with a folder part would reach outside the library or below it, so a bare, visible
    // name with the exact lowercase extension is required. A migration copy cannot be removed by
    // its own name either.
    for (const char* name : {"../A.pelorin", "sub/A.pelorin", ".A.pelorin", "A.PELORIN",
                             "A.pelorin-before-migration", "", ".."}) {
        EXPECT_EQ(test::sentenceOf([&] { repository.remove(name); }),
                  "That is not a project file in this library.")
            << name;
    }
    fs::create_directories(directory);
    // A well-formed name without a file is an error too, so a caller is not told that something
    // was removed.
    EXPECT_THROW(repository.remove(Uuid::random().text() + ".pelorin"), std::system_error);
}

// Opening an unconverted file twice makes one copy; a copy holding other bytes is kept and the
// file is kept beside it; removing the project removes every copy.
TEST_F(ProjectRepositoryTest, KeepsTheFileBeforeItsMigration) {
    const Uuid id = savedOlder();
    const fs::path file = repository.fileOf(id);
    // Read before the first open, so the copies can be compared with the bytes as they were then.
    const Bytes unconverted = test::readBytes(file);
    const std::string copy = id.text() + ".pelorin-before-migration";

    const LocalProject migrated = repository.open(id);
    EXPECT_TRUE(migrated.migration->needsInspection);
    // The second open finds a copy with the same bytes and adds no other.
    repository.open(id);
    EXPECT_EQ(namesIn(directory), (std::vector<std::string>{id.text() + ".pelorin", copy}));
    EXPECT_EQ(test::readBytes(directory / copy), unconverted);
    EXPECT_EQ(fs::status(directory / copy).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    // The copy's name is now taken by other bytes, so the next open writes "-2" and the one after
    // finds it equal and stops there. That makes three files: the project and two copies. Since
    // "-2" equals the first bytes, opening has not rewritten the project file.
    test::writeBytes(directory / copy, byteView("an earlier, different copy"));
    repository.open(id);
    repository.open(id);
    EXPECT_EQ(test::readText(directory / copy), "an earlier, different copy");
    EXPECT_EQ(test::readBytes(directory / (copy + "-2")), unconverted);
    EXPECT_EQ(namesIn(directory).size(), 3u);

    // A suffix of "-x" is not one that the repository gives its copies, so removal must leave this
    // file alone.
    test::writeBytes(directory / (id.text() + ".pelorin-before-migration-x"), {});
    repository.remove(id.text() + ".pelorin");
    EXPECT_EQ(namesIn(directory),
              std::vector<std::string>{id.text() + ".pelorin-before-migration-x"});
}

TEST_F(ProjectRepositoryTest, AFailedCopyStopsTheOpenAndLeavesNoPartialCopy) {
    const Uuid id = savedOlder();
    test::FaultyFileSystem fileSystem;
    fileSystem.fail(test::FaultyFileSystem::Operation::sync);
    const ProjectRepository failing(
        directory, [this] { return key; }, fileSystem);
    // The older file is readable, but it is not opened as long as its bytes could not be kept. The
    // comparison of all names also rules out a leftover temporary file.
    EXPECT_THROW(failing.open(id), std::system_error);
    EXPECT_EQ(namesIn(directory), std::vector<std::string>{id.text() + ".pelorin"});
}

// The copy is written beside its place and renamed into it, so even a copy whose failure cannot
// be cleaned up never leaves a partial file under the copy's name.
TEST_F(ProjectRepositoryTest, TheCopyAppearsWholeOrNotAtAll) {
    const Uuid id = savedOlder();
    test::FaultyFileSystem fileSystem;
    fileSystem.fail(test::FaultyFileSystem::Operation::sync);
    // With removal failing too, a temporary file may stay behind, so the test looks just for the
    // copy's final name and not at the whole folder.
    fileSystem.fail(test::FaultyFileSystem::Operation::remove);
    const ProjectRepository failing(
        directory, [this] { return key; }, fileSystem);
    EXPECT_THROW(failing.open(id), std::system_error);
    EXPECT_FALSE(fs::exists(directory / (id.text() + ".pelorin-before-migration")));
}

TEST(LocalProjectNaming, RenameAndArchive) {
    TestClock clock(Date(50));
    LocalProject project = test::sampleProject("report.pdf", clock);
    clock.set(Date(60));
    // Surrounding white space is trimmed and ".pdf" is added unless the name already ends in it,
    // in either case. The limit applies before the extension: 200 characters are accepted and
    // stored as 204. Accented letters are kept as given, composed or not.
    const struct {
        std::string name;
        std::string stored;
    } accepted[] = {
        {"  Annual report \n", "Annual report.pdf"},
        {"SCAN.PDF", "SCAN.PDF"},
        {std::string(200, 'x'), std::string(200, 'x') + ".pdf"},
        {"e\u0301t\u00e9 notes", "e\u0301t\u00e9 notes.pdf"},
    };
    for (const auto& c : accepted) {
        // Names are applied one after another to the same project, so the revision is read anew
        // each time and must rise by exactly one.
        const std::uint64_t revision = project.revision;
        project.rename(c.name, clock);
        EXPECT_EQ(project.filename, c.stored);
        EXPECT_EQ(project.revision, revision + 1);
        EXPECT_EQ(project.modifiedAt, Date(60));
    }
    for (const std::string& refused :
         std::vector<std::string>{"", " \t ", "a/b", "a:b", std::string(201, 'x')}) {
        EXPECT_EQ(test::sentenceOf([&] { project.rename(refused, clock); }),
                  "Use a project name of 1 to 200 characters, without slashes or colons.")
            << refused;
    }
    // The last accepted name is still there, so a refused rename changes nothing of it.
    EXPECT_EQ(project.filename, "e\u0301t\u00e9 notes.pdf");

    project.revision = 7;
    clock.set(Date(70));
    project.setArchived(true, clock);
    EXPECT_EQ(project.archivedAt, Date(70));
    EXPECT_EQ(project.revision, 8u);
    // Archiving raises the revision, 7 to 8 and then 9 on the way back, but the modification time
    // stays at 60 although the clock says 70.
    EXPECT_EQ(project.modifiedAt, Date(60));
    project.setArchived(false, clock);
    EXPECT_FALSE(project.archivedAt);
    EXPECT_EQ(project.revision, 9u);
}

} // namespace
} // namespace pelorin
