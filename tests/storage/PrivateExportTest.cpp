#include "core/storage/PrivateExport.h"

#include "core/agent/AgentFailure.h"

#include "tests/storage/FaultyFileSystem.h"
#include "tests/support/TemporaryFolder.h"

#include "tests/storage/StorageTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

std::string url(const fs::path& path) {
    return "file://" + path.string();
}

std::string codeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AgentFailure& failure) {
        return failure.code;
    }
    return "none";
}

TEST(PrivateExport, WritesANewOwnerOnlyFile) {
    const test::TemporaryFolder folder;
    const mode_t previousMask = ::umask(0);
    PrivateExport::write(byteView("report"), url(folder / "report.json"));
    PrivateExport::write({}, url(folder / "empty.json"));
    ::umask(previousMask);
    EXPECT_EQ(test::readText(folder / "report.json"), "report");
    EXPECT_EQ(fs::status(folder / "report.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::file_size(folder / "empty.json"), 0u);
}

// An export given in pieces is written whole; a producer that fails before its first piece
// leaves no file, and an existing file is refused at the first piece.
TEST(PrivateExport, WritesAnExportGivenInPieces) {
    const test::TemporaryFolder folder;
    PrivateExport::writeFrom(url(folder / "pieces.pdf"), [](const auto& sink) {
        sink(byteView("first "));
        sink(byteView("second"));
    });
    EXPECT_EQ(test::readText(folder / "pieces.pdf"), "first second");

    const auto failing = [](const auto&) { throw std::runtime_error("no export"); };
    EXPECT_THROW(PrivateExport::writeFrom(url(folder / "none.pdf"), failing), std::runtime_error);
    EXPECT_FALSE(fs::exists(folder / "none.pdf"));
    EXPECT_EQ(codeOf([&] {
                  PrivateExport::writeFrom(url(folder / "pieces.pdf"),
                                           [](const auto& sink) { sink(byteView("new")); });
              }),
              "export_not_created");
    EXPECT_EQ(test::readText(folder / "pieces.pdf"), "first second");
}

TEST(PrivateExport, TakesLocalFileUrlsWithEscapes) {
    const test::TemporaryFolder folder;
    PrivateExport::write(byteView("a"), "file://localhost" + (folder / "A%20b.pdf").string());
    PrivateExport::write(byteView("b"), "FILE:" + (folder / "c.pdf").string());
    EXPECT_EQ(test::readText(folder / "A b.pdf"), "a");
    EXPECT_EQ(test::readText(folder / "c.pdf"), "b");
}

TEST(PrivateExport, RefusesWhatIsNotANewLocalFile) {
    const test::TemporaryFolder folder;
    std::ofstream(folder / "existing") << "kept";
    ::chmod((folder / "existing").c_str(), 0644);
    fs::create_symlink(folder / "target", folder / "dangling");
    fs::create_directory(folder / "folder");
    const struct {
        const char* name;
        std::string url;
        const char* code;
    } cases[] = {
        {"web address", "https://example.org/a.pdf", "local_file_required"},
        {"no scheme", (folder / "plain").string(), "local_file_required"},
        {"remote host", "file://server" + (folder / "remote").string(), "local_file_required"},
        {"existing file", url(folder / "existing"), "export_not_created"},
        {"dangling link", url(folder / "dangling"), "export_not_created"},
        {"folder", url(folder / "folder"), "export_not_created"},
        {"missing folder", url(folder / "missing" / "a.pdf"), "export_not_created"},
        {"bad escape", url(folder / "a%2"), "export_not_created"},
        {"NUL byte", url(folder / "a%00b"), "export_not_created"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codeOf([&] { PrivateExport::write(byteView("new"), c.url); }), c.code) << c.name;
    }
    EXPECT_EQ(test::readText(folder / "existing"), "kept");
    EXPECT_EQ(fs::status(folder / "existing").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    EXPECT_FALSE(fs::exists(folder / "target"));
    EXPECT_FALSE(fs::exists(folder / "plain"));
}

TEST(PrivateExport, AnInterruptedExportSaysSoAndLeavesThePartialFile) {
    using Operation = test::FaultyFileSystem::Operation;
    for (const Operation failing : {Operation::write, Operation::sync, Operation::close}) {
        const test::TemporaryFolder folder;
        test::FaultyFileSystem fileSystem;
        fileSystem.fail(failing);
        try {
            PrivateExport::write(byteView("data"), url(folder / "out.pdf"), fileSystem);
            ADD_FAILURE() << "no failure";
        } catch (const AgentFailure& failure) {
            EXPECT_EQ(failure.code, "export_incomplete");
            EXPECT_EQ(failure.message, "An export could not finish. A partial file may remain in "
                                       "the chosen folder.");
        }
        EXPECT_TRUE(fs::exists(folder / "out.pdf"));
    }
}

} // namespace
} // namespace pelorin
