/*
 * Checks the real AgentFolderFiles against a temporary folder held by descriptor: listing,
 * opening, creating, reading back and removing by name. The tests put links, pipes and badly
 * encoded names in the way to see that only regular files directly in the folder are used.
 * Refusals by rule arrive as AgentFailure with a code, while a missing file or one over the size
 * limit raises std::system_error.
 */
#include "Pelorin/model/agent/AgentFolderFiles.h"

#include "core/agent/AgentFailure.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace pelorin::test {
namespace {

class AgentFolderFilesTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    AgentFolderFiles& files = AgentFolderFiles::real();
    // The folder as a grant holds it: a path-only descriptor.
    FileDescriptor grant{::open(folder.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};

    // Gives the code of an AgentFailure, or "none" if the call succeeds. Other exceptions pass
    // through and fail the test, so system errors are checked with EXPECT_THROW instead.
    std::string failureCode(const std::function<void()>& call) {
        try {
            call();
        } catch (const AgentFailure& failure) {
            return failure.code;
        }
        return "none";
    }
};

TEST_F(AgentFolderFilesTest, ListsOnlyRegularTopLevelPdfsWithTextNames) {
    folder.write("Report.PDF", "%PDF");
    folder.write("notes.txt", "text");
    folder.write(".draft.pdf", "%PDF");
    // Makes `old.pdf` a folder, so neither it nor the PDF inside it may be listed.
    folder.write("old.pdf/inner.pdf", "%PDF");
    folder.write("elsewhere/target.pdf", "%PDF");
    std::filesystem::create_symlink(folder / "elsewhere/target.pdf", folder / "link.pdf");
    folder.write("bad\xFF.pdf", "%PDF");
    ASSERT_EQ(::mkfifo((folder / "pipe.pdf").c_str(), 0600), 0);

    const AgentFolderListing listing = files.listPdfs(grant.get(), 500);
    // The upper-case extension counts as PDF. The others fall out as text, hidden, folder, nested,
    // link, undecodable name or pipe.
    EXPECT_EQ(listing.names, std::vector<std::string>{"Report.PDF"});
    EXPECT_FALSE(listing.truncated);
}

TEST_F(AgentFolderFilesTest, SortsByCodePointAfterCompositionAndStopsAtTheLimit) {
    folder.write("alpha.pdf", "%PDF");
    folder.write("Zeta.pdf", "%PDF");
    folder.write("e\xCC\x81t\xC3\xA9.pdf", "%PDF"); // decomposed é sorts as the precomposed one
    // The literal is split because a hex escape takes every hex digit that follows, so the `a`
    // would otherwise become part of it.
    folder.write("\xC3\xA9"
                 "a.pdf",
                 "%PDF");
    folder.write("f.pdf", "%PDF");

    // Z (U+005A) sorts before a (U+0061), f (U+0066) and é (U+00E9). Compared uncomposed, the last
    // name would begin with a plain e and come before f.pdf. The name is still returned with its
    // original bytes.
    EXPECT_EQ(files.listPdfs(grant.get(), 500).names,
              (std::vector<std::string>{"Zeta.pdf", "alpha.pdf", "f.pdf",
                                        "\xC3\xA9"
                                        "a.pdf",
                                        "e\xCC\x81t\xC3\xA9.pdf"}));
    const AgentFolderListing first = files.listPdfs(grant.get(), 2);
    EXPECT_EQ(first.names, (std::vector<std::string>{"Zeta.pdf", "alpha.pdf"}));
    EXPECT_TRUE(first.truncated);
    // Five files fit a limit of five, so the listing counts as truncated only when something was
    // left out.
    EXPECT_FALSE(files.listPdfs(grant.get(), 5).truncated);
}

TEST_F(AgentFolderFilesTest, OpeningRefusesAFileSwappedForALinkOrAPipe) {
    folder.write("report.pdf", "%PDF-1.7 report");
    folder.write("elsewhere.pdf", "%PDF-1.7 secret");
    const FileDescriptor opened = files.openPdf(grant.get(), "report.pdf");
    char first[4] = {};
    // The descriptor is readable and stands at the start of the file.
    ASSERT_EQ(::read(opened.get(), first, 4), 4);
    EXPECT_EQ(std::string(first, 4), "%PDF");

    std::filesystem::remove(folder / "report.pdf");
    std::filesystem::create_symlink(folder / "elsewhere.pdf", folder / "report.pdf");
    EXPECT_EQ(failureCode([&] { files.openPdf(grant.get(), "report.pdf"); }), "file_not_allowed");

    ASSERT_EQ(::mkfifo((folder / "pipe.pdf").c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer, and there is none here, so the
    // refusal must come without waiting.
    EXPECT_EQ(failureCode([&] { files.openPdf(grant.get(), "pipe.pdf"); }), "file_not_allowed");
    EXPECT_THROW(files.openPdf(grant.get(), "gone.pdf"), std::system_error);
}

TEST_F(AgentFolderFilesTest, CreatesPrivateNewFilesAndNeverReplacesOrFollows) {
    files.createNew(grant.get(), "new.pdf", byteView("written"));
    struct stat facts {};
    ASSERT_EQ(::stat((folder / "new.pdf").c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0600U);
    EXPECT_EQ(files.readBack(grant.get(), "new.pdf", 100),
              Bytes(byteView("written").begin(), byteView("written").end()));
    // The file holds 7 bytes. A limit of 3 raises an error and does not return a shortened result.
    EXPECT_THROW(files.readBack(grant.get(), "new.pdf", 3), std::system_error);

    EXPECT_EQ(failureCode([&] { files.createNew(grant.get(), "new.pdf", byteView("other")); }),
              "export_not_created");
    // The link's target does not exist. Creating through the link would make target.pdf, so the
    // link itself has to count as an existing name.
    std::filesystem::create_symlink(folder / "target.pdf", folder / "dangling.pdf");
    EXPECT_EQ(failureCode([&] { files.createNew(grant.get(), "dangling.pdf", byteView("x")); }),
              "export_not_created");
    EXPECT_FALSE(std::filesystem::exists(folder / "target.pdf"));

    // Removes the link by its own name and leaves the other file in the folder alone.
    files.remove(grant.get(), "dangling.pdf");
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "dangling.pdf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "new.pdf"));
}

} // namespace
} // namespace pelorin::test
