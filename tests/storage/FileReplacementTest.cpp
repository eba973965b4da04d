/*
 * Checks that a file is replaced either completely or not at all. A replacement writes to a hidden
 * temporary file in the destination's folder and commit renames it into place; without a commit,
 * the destructor removes it. The tests run this over old files, folders and links, with real and
 * injected failures, and then look at both the content and the names left in the folder.
 */
#include "core/storage/FileReplacement.h"

#include "tests/storage/FaultyFileSystem.h"
#include "tests/support/TemporaryFolder.h"

#include "tests/storage/StorageTesting.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pelorin {
namespace {

namespace fs = std::filesystem;
using Operation = test::FaultyFileSystem::Operation;

// Hidden files are listed too, so a leftover temporary file shows up. The names are sorted because
// directory iteration has no defined order.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the whole sequence. If write or commit throws, the replacement is destroyed on the way out,
// and that is what clears its temporary file.
void replace(FileSystem& fileSystem, const fs::path& destination, std::string_view text) {
    FileReplacement replacement(fileSystem, destination);
    replacement.write(byteView(text));
    replacement.commit();
}

TEST(FileReplacement, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    const test::TemporaryFolder folder;
    // The stream is a temporary, so the text is flushed and the file closed by the end of this
    // statement.
    std::ofstream(folder / "file") << "old";
    replace(FileSystem::real(), folder / "file", "new");
    EXPECT_EQ(test::readText(folder / "file"), "new");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"file"});
    // The result is private to its owner whatever permissions the old file had.
    EXPECT_EQ(fs::status(folder / "file").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A failure before the rename leaves the old file exactly as it was and no temporary file.
TEST(FileReplacement, AFailureBeforeTheRenameChangesNothing) {
    for (const Operation failing :
         {Operation::write, Operation::sync, Operation::close, Operation::rename}) {
        const test::TemporaryFolder folder;
        std::ofstream(folder / "file") << "old";
        test::FaultyFileSystem fileSystem;
        fileSystem.fail(failing);
        // The rename case passes here too, so RenameFailed has to remain a kind of
        // std::system_error.
        EXPECT_THROW(replace(fileSystem, folder / "file", "new"), std::system_error);
        EXPECT_EQ(test::readText(folder / "file"), "old");
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"file"});
    }
}

TEST(FileReplacement, AFailedRenameIsToldApart) {
    const test::TemporaryFolder folder;
    test::FaultyFileSystem fileSystem;
    // EXDEV is what a rename across file systems gives. The type thrown must mark the step that
    // failed, whatever the error code.
    fileSystem.fail(Operation::rename, EXDEV);
    EXPECT_THROW(replace(fileSystem, folder / "file", "new"), FileReplacement::RenameFailed);
}

// A folder where the file belongs cannot be replaced by a file: the rename fails.
TEST(FileReplacement, AFolderInTheFilesPlaceStays) {
    const test::TemporaryFolder folder;
    fs::create_directory(folder / "file");
    // The folder is given content so that its survival can be checked, not merely its name.
    std::ofstream(folder / "file" / "inside") << "kept";
    EXPECT_THROW(replace(FileSystem::real(), folder / "file", "new"),
                 FileReplacement::RenameFailed);
    EXPECT_EQ(test::readText(folder / "file" / "inside"), "kept");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"file"});
}

// A symbolic link where the file belongs is itself replaced; the file it points to is untouched,
// so an export to a chosen place never writes through a link.
TEST(FileReplacement, ALinkInTheFilesPlaceIsReplacedNotWrittenThrough) {
    const test::TemporaryFolder folder;
    std::ofstream(folder / "elsewhere") << "kept";
    fs::create_symlink(folder / "elsewhere", folder / "file");
    // A rename acts on the name itself and does not follow a link, so the link goes and its target
    // stays.
    replace(FileSystem::real(), folder / "file", "new");
    EXPECT_FALSE(fs::is_symlink(folder / "file"));
    EXPECT_EQ(test::readText(folder / "file"), "new");
    EXPECT_EQ(test::readText(folder / "elsewhere"), "kept");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"elsewhere", "file"}));
}

TEST(FileReplacement, AnUnfinishedReplacementRemovesItsTemporaryFile) {
    const test::TemporaryFolder folder;
    {
        FileReplacement replacement(FileSystem::real(), folder / "file");
        replacement.write(byteView("partial"));
        const auto names = namesIn(folder.path());
        // Stops the test here if the list is empty, since the next lines use names[0].
        ASSERT_EQ(names.size(), 1u);
        // The leading dot hides the file while it is being written, and the ending marks it as
        // unfinished. Both are part of what this test fixes.
        EXPECT_EQ(names[0].front(), '.');
        EXPECT_TRUE(names[0].ends_with(".saving"));
    }
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST(FileReplacement, AMissingFolderFailsAtCreation) {
    const test::TemporaryFolder folder;
    // Constructing is enough to fail, so the temporary file is created there and not at the first
    // write.
    EXPECT_THROW(FileReplacement(FileSystem::real(), folder / "missing" / "file"),
                 std::system_error);
}

} // namespace
} // namespace pelorin
