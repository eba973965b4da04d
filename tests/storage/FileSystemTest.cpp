/*
 * Runs the real file system against actual files, links, pipes and folders in a temporary folder.
 * Two tables drive most of it: one lists what may be opened for reading, the other what must stop
 * a new file from being created. Each row prepares an entry called "item", and one shared test
 * body then makes the call and checks the outcome. Separate tests cover reading after the file has
 * grown, permissions, and the errors of renaming, removing, syncing and creating folders.
 */
#include "core/storage/FileSystem.h"

#include "tests/support/TemporaryFolder.h"

#include "tests/storage/StorageTesting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <functional>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

// A file of `size` bytes that takes no disk space.
void makeSparse(const fs::path& path, std::uint64_t size) {
    // The file has to exist first, because resize_file does not create one.
    test::writeBytes(path, byteView(""));
    fs::resize_file(path, size);
}

// Keeps a file refused for what it is apart from one the platform could not open, as the two have
// different exception types.
enum class Outcome { opens, unsafe, platformError };

struct OpenCase {
    // Becomes the last part of the GoogleTest name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    std::function<void(const fs::path& folder)> prepare; // makes "item"
    std::uint64_t maximumSize;
    Outcome outcome;
};

// The limit is inclusive: with 1 << 20, a file of 1,048,576 bytes opens and one of 1,048,577 is
// unsafe. The other refused rows have a generous limit of 100, so the kind of entry is what
// decides.
const OpenCase openCases[] = {
    {"RegularFile", [](const fs::path& f) { test::writeBytes(f / "item", byteView("abc")); }, 3,
     Outcome::opens},
    {"SizeAtTheLimit", [](const fs::path& f) { makeSparse(f / "item", 1 << 20); }, 1 << 20,
     Outcome::opens},
    {"OneByteOverTheLimit", [](const fs::path& f) { makeSparse(f / "item", (1 << 20) + 1); },
     1 << 20, Outcome::unsafe},
    {"LinkToAFile",
     [](const fs::path& f) {
         // The target is a small regular file that would open by itself, which leaves the link as
         // the reason for the refusal.
         test::writeBytes(f / "target", byteView("abc"));
         fs::create_symlink(f / "target", f / "item");
     },
     100, Outcome::unsafe},
    {"DanglingLink", [](const fs::path& f) { fs::create_symlink(f / "nowhere", f / "item"); }, 100,
     Outcome::unsafe},
    // A FIFO without a writer would block an ordinary open for ever.
    {"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo((f / "item").c_str(), 0600), 0); }, 100,
     Outcome::unsafe},
    {"Folder", [](const fs::path& f) { fs::create_directory(f / "item"); }, 100, Outcome::unsafe},
    {"Missing", [](const fs::path&) {}, 100, Outcome::platformError},
};

// The rows run as Items/SafeOpen, while the plain tests below, declared with TEST, run as
// SafeOpen. A test filter has to allow for both.
class SafeOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(SafeOpen, OpensOnlyARegularFileWithinItsSize) {
    const test::TemporaryFolder folder;
    GetParam().prepare(folder.path());
    // Opening is put in a lambda so that it happens inside the EXPECT_THROW of the chosen branch.
    auto open = [&] {
        return FileSystem::real().openRegular(folder / "item", GetParam().maximumSize);
    };
    switch (GetParam().outcome) {
    case Outcome::opens:
        EXPECT_EQ(open()->size(), fs::file_size(folder / "item"));
        break;
    case Outcome::unsafe:
        EXPECT_THROW(open(), UnsafeFileError);
        break;
    case Outcome::platformError:
        EXPECT_THROW(open(), std::system_error);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Items, SafeOpen, ::testing::ValuesIn(openCases),
                         [](const auto& param) { return param.param.name; });

TEST(SafeOpen, ReadsNoFurtherThanTheSizeCheckedAtOpening) {
    const test::TemporaryFolder folder;
    test::writeBytes(folder / "item", byteView("abcdef"));
    const auto file = FileSystem::real().openRegular(folder / "item", 100);
    // Appending changes the same file that is already open, which grows from 6 to 9 bytes while
    // the reader keeps to 6.
    std::ofstream(folder / "item", std::ios::app) << "ghi";
    EXPECT_EQ(textView(file->read(4)), "abcd");
    EXPECT_EQ(file->remaining(), 2u);
    // Asking for more than is left gives what is left: 6 - 4 = 2 bytes, and none of the appended
    // "ghi". After that, reads return nothing and do not fail.
    EXPECT_EQ(textView(file->read(100)), "ef");
    EXPECT_TRUE(file->read(1).empty());
}

TEST(SafeOpen, ReadsTheRestOntoABufferAcrossManyPiecesAndNoFurther) {
    const test::TemporaryFolder folder;
    // Comes to 2,621,443 bytes, so the last piece is a short one.
    Bytes written((5u << 20) / 2 + 3); // two and a half pieces and a little
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
    test::writeBytes(folder / "item", written);
    const auto file = FileSystem::real().openRegular(folder / "item", written.size());
    // The byte already in the buffer shows that readOnto appends: 1 + 10 = 11 bytes, with the
    // first one untouched.
    Bytes read = {0xAA};
    file->readOnto(read, 10);
    ASSERT_EQ(read.size(), 11u);
    EXPECT_EQ(read[0], 0xAA);
    EXPECT_TRUE(std::equal(read.begin() + 1, read.end(), written.begin()));
    std::ofstream(folder / "item", std::ios::app) << "beyond the size checked at opening";
    // Returns the 2,621,433 bytes left after the first 10 and stops at the size found on opening,
    // although the file is longer by now.
    const Bytes rest = file->readRemaining();
    EXPECT_EQ(file->remaining(), 0u);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), written.begin() + 10, written.end()) &&
                rest.size() == written.size() - 10);
    // With nothing left, a request for 100 bytes leaves the buffer as it is.
    file->readOnto(read, 100);
    EXPECT_EQ(read.size(), 11u);
}

TEST(SafeOpen, SharesTheBytesNotReadYetWholeAndKeepsThemAfterClosing) {
    const test::TemporaryFolder folder;
    test::writeBytes(folder / "item", byteView("abcdef"));
    test::writeBytes(folder / "empty", byteView(""));
    SharedBytes whole;
    {
        const auto file = FileSystem::real().openRegular(folder / "item", 100);
        // The file object ends with this block, and the bytes are compared after it, so the shared
        // bytes must not depend on the open file.
        whole = file->readShared();
        EXPECT_EQ(file->remaining(), 0u);
    }
    EXPECT_EQ(textView(whole.view()), "abcdef");
    const auto partly = FileSystem::real().openRegular(folder / "item", 100);
    EXPECT_EQ(textView(partly->read(2)), "ab");
    // Sharing starts at the current position, so the 2 bytes read before are not included.
    EXPECT_EQ(textView(partly->readShared().view()), "cdef");
    // An empty file gives empty bytes and is no error.
    EXPECT_TRUE(FileSystem::real().openRegular(folder / "empty", 100)->readShared().empty());
}

struct CreateCase {
    const char* name;
    std::function<void(const fs::path& folder)> prepare; // puts something at "item", or not
    // Relative to the temporary folder. One row replaces it to name a parent folder that does not
    // exist.
    const char* path = "item";
};

// The dangling link matters most here: a creation that followed it would make a new file at the
// link's target.
const CreateCase refusedCreations[] = {
    {"ExistingFile", [](const fs::path& f) { test::writeBytes(f / "item", byteView("kept")); }},
    {"LinkToAFile",
     [](const fs::path& f) {
         test::writeBytes(f / "target", byteView("kept"));
         fs::create_symlink(f / "target", f / "item");
     }},
    {"DanglingLink", [](const fs::path& f) { fs::create_symlink(f / "target", f / "item"); }},
    {"Folder", [](const fs::path& f) { fs::create_directory(f / "item"); }},
    {"FolderMissing", [](const fs::path&) {}, "missing/item"},
};

class ExclusiveCreation : public ::testing::TestWithParam<CreateCase> {};

// Whatever is at the path stays exactly as it was, and a link's target is never created.
TEST_P(ExclusiveCreation, NeverOpensWhatIsAlreadyThere) {
    const test::TemporaryFolder folder;
    GetParam().prepare(folder.path());
    // Looks at the entry itself and not at what a link leads to. If nothing is there the type is
    // not_found, which must hold afterwards as well.
    const auto before = fs::symlink_status(folder / "item").type();
    // False for the dangling link, and comparing it again after the call shows that no target was
    // created through it.
    const bool hadTarget = fs::exists(folder / "target");
    EXPECT_THROW(FileSystem::real().createNew(folder / GetParam().path), std::system_error);
    EXPECT_EQ(fs::symlink_status(folder / "item").type(), before);
    EXPECT_EQ(fs::exists(folder / "target"), hadTarget);
    if (hadTarget) {
        EXPECT_EQ(test::readText(folder / "target"), "kept");
    }
    // True only for the row with an existing file; a link or folder has no text of its own to
    // compare.
    if (before == fs::file_type::regular) {
        EXPECT_EQ(test::readText(folder / "item"), "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(Items, ExclusiveCreation, ::testing::ValuesIn(refusedCreations),
                         [](const auto& param) { return param.param.name; });

TEST(ExclusiveCreation, MakesAnOwnerOnlyFileWithAllItsBytes) {
    const test::TemporaryFolder folder;
    // With an empty mask the permissions come from createNew alone; a usual mask could hide a mode
    // that is too open. The mask belongs to the whole process, so it is put back straight after
    // the call.
    const mode_t previousMask = ::umask(0);
    auto file = FileSystem::real().createNew(folder / "item");
    ::umask(previousMask);
    EXPECT_EQ(fs::status(folder / "item").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // One mebibyte in a single call: the platform may accept fewer bytes at a time, and write has
    // to carry on until all are stored.
    const std::string text(1 << 20, 'x');
    file->write(byteView(text));
    file->sync();
    file->close();
    EXPECT_EQ(test::readText(folder / "item"), text);
}

TEST(FileSystem, RenameAndRemoveReportFailures) {
    const test::TemporaryFolder folder;
    EXPECT_THROW(FileSystem::real().rename(folder / "a", folder / "b"), std::system_error);
    // Removing something that does not exist must throw, unlike std::filesystem::remove, which
    // just returns false.
    EXPECT_THROW(FileSystem::real().remove(folder / "a"), std::system_error);
    EXPECT_THROW(FileSystem::real().syncFolder(folder / "a"), std::system_error);
    test::writeBytes(folder / "a", byteView("a"));
    EXPECT_NO_THROW(FileSystem::real().syncFolder(folder.path()));
    // The path exists by now but is a regular file, so syncFolder must insist on a folder and not
    // merely on something it can open.
    EXPECT_THROW(FileSystem::real().syncFolder(folder / "a"), std::system_error);
}

TEST(FileSystem, CreatesMissingFoldersPrivateAndKeepsExistingOnes) {
    const test::TemporaryFolder folder;
    fs::create_directory(folder / "existing");
    // Permissions other than the private ones given to new folders, so that a change to the
    // existing folder would be noticed.
    fs::permissions(folder / "existing", fs::perms::owner_all | fs::perms::group_read);
    FileSystem::real().createFolders(folder / "existing" / "a" / "b");
    // The second call finds everything in place and must succeed without doing anything.
    FileSystem::real().createFolders(folder / "existing" / "a" / "b");
    // The folder created on the way is checked like the last one, since both must be private.
    EXPECT_EQ(fs::status(folder / "existing" / "a").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "existing" / "a" / "b").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "existing").permissions(),
              fs::perms::owner_all | fs::perms::group_read);

    test::writeBytes(folder / "file", byteView("a file where a folder belongs"));
    // A file in the way is an error both as the last part of the path and in the middle of it; it
    // does not count as an existing folder.
    EXPECT_THROW(FileSystem::real().createFolders(folder / "file"), std::system_error);
    EXPECT_THROW(FileSystem::real().createFolders(folder / "file" / "below"), std::system_error);
}

} // namespace
} // namespace pelorin
