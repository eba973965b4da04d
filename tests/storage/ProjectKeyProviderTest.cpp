#include "core/storage/ProjectKeyProvider.h"

#include "core/storage/ProjectFailure.h"

#include "tests/storage/FaultyFileSystem.h"
#include "tests/storage/MemorySecretBackend.h"
#include "tests/storage/StorageTesting.h"
#include "tests/support/Sentence.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

namespace fs = std::filesystem;
using Kind = ProjectFailure::Kind;

class ProjectKeyProviderTest : public ::testing::Test {
protected:
    std::optional<Bytes> storedKey() const { return store.read("project-master-key"); }
    ProjectKeyProvider provider(FileSystem& fileSystem = FileSystem::real()) const {
        return ProjectKeyProvider(store, projects, fileSystem);
    }

    const std::shared_ptr<test::MemorySecretBackend> backend =
        std::make_shared<test::MemorySecretBackend>();
    const SecureStore store{"io.pelorin.Pelorin.projects", backend};
    const test::TemporaryFolder home;
    const fs::path projects = home / "data" / "Pelorin" / "Projects";
};

// First run: no key, no folder. The key is made, kept, and the same key is given from then on.
TEST_F(ProjectKeyProviderTest, MakesTheKeyOnceOnFirstUse) {
    const SymmetricKey key = provider()();
    ASSERT_TRUE(storedKey());
    EXPECT_EQ(*storedKey(), Bytes(key.bytes().begin(), key.bytes().end()));
    const SymmetricKey again = provider()();
    EXPECT_TRUE(std::equal(key.bytes().begin(), key.bytes().end(), again.bytes().begin()));

    // The lock lives beside the projects folder, in a folder created private; the projects
    // folder itself is left for the first save to create.
    EXPECT_EQ(provider().lockFile(), home / "data" / "Pelorin" / "Projects.lock");
    EXPECT_TRUE(fs::is_regular_file(provider().lockFile()));
    EXPECT_EQ(fs::status(home / "data" / "Pelorin").permissions(), fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(projects));
}

TEST_F(ProjectKeyProviderTest, AnEmptyFolderAlsoGetsANewKey) {
    fs::create_directories(projects);
    EXPECT_NO_THROW(provider()());
    EXPECT_TRUE(storedKey());
}

// Files made under a lost key must never meet a new key: that would hide them for good.
TEST_F(ProjectKeyProviderTest, AFolderHoldingAnythingBlocksANewKey) {
    for (const char* entry : {"A.pelorin", ".hidden-system-file"}) {
        fs::create_directories(projects);
        test::writeBytes(projects / entry, byteView("x"));
        EXPECT_EQ(test::projectFailureOf([&] { provider()(); }), Kind::keyMissing) << entry;
        EXPECT_FALSE(storedKey());
        fs::remove_all(projects);
    }
}

// A listing error other than "no such folder" is no answer, never "empty".
TEST_F(ProjectKeyProviderTest, AnUnreadableFolderChangesNothing) {
    fs::create_directories(projects.parent_path());
    test::writeBytes(projects, byteView("a file where the folder belongs"));
    EXPECT_EQ(test::sentenceOf([&] { provider()(); }),
              "The projects folder could not be read. Nothing has been changed.");
    EXPECT_FALSE(storedKey());
}

TEST_F(ProjectKeyProviderTest, KeyringFailures) {
    backend->failReads = 2;
    EXPECT_EQ(test::projectFailureOf([&] { provider()(); }), Kind::keychainUnavailable);
    backend->failReads.reset();

    backend->failAdds = 5;
    EXPECT_EQ(test::sentenceOf([&] { provider()(); }),
              "This computer could not save the key securely (5).");
    backend->failAdds.reset();

    store.write("project-master-key", Bytes(16, 1));
    EXPECT_EQ(test::projectFailureOf([&] { provider()(); }), Kind::wrongKeyOrDamaged);
    EXPECT_EQ(storedKey(), Bytes(16, 1));
}

TEST_F(ProjectKeyProviderTest, AStoredKeyNeedsNoFolderWork) {
    const SymmetricKey key = SymmetricKey::random();
    store.write("project-master-key", key.bytes());
    test::FaultyFileSystem fileSystem;
    fileSystem.fail(test::FaultyFileSystem::Operation::createFolders);
    const SymmetricKey given = provider(fileSystem)();
    EXPECT_TRUE(std::equal(key.bytes().begin(), key.bytes().end(), given.bytes().begin()));
    EXPECT_FALSE(fs::exists(home / "data"));
}

} // namespace
} // namespace pelorin
