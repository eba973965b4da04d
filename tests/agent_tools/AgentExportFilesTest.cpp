/*
 * Checks that an export writes its PDF and two reports together or leaves nothing of its own
 * behind. AgentExportFiles makes the three files in memory from a validated project, then writes
 * them through an AgentFolderFiles into a granted folder. FaultyFolderFiles stands in between,
 * passing calls to the real implementation and failing one on request. The tests then compare the
 * folder's contents with what should remain.
 */
#include "Pelorin/model/agent/AgentExportFiles.h"

#include "Pelorin/model/agent/AgentFolderFiles.h"
#include "core/agent/AgentFailure.h"
#include "core/evidence/EvidenceHTML.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/json/JsonText.h"
#include "tests/storage/ProjectFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pelorin::test {
namespace {

// The real folder files, with one failure on demand: writing a file whose name ends in
// `failWriting` leaves a partial file and fails as incomplete; reading back one whose name ends in
// `corruptReading` gives other bytes.
class FaultyFolderFiles final : public AgentFolderFiles {
public:
    // No exported name ends in "-", so both faults are off by default. An empty suffix would not
    // do, because every name ends with it.
    std::string failWriting = "-";
    std::string corruptReading = "-";

    AgentFolderListing listPdfs(int folder, std::size_t limit) override {
        return real().listPdfs(folder, limit);
    }
    FileDescriptor openPdf(int folder, const std::string& name) override {
        return real().openPdf(folder, name);
    }
    void createNew(int folder, const std::string& name, ByteView bytes) override {
        if (!name.ends_with(failWriting))
            return real().createNew(folder, name, bytes);
        // Half of the bytes really reach the folder before the failure, so the exporter has a
        // partial file to clean up.
        real().createNew(folder, name, bytes.first(bytes.size() / 2));
        throw AgentFailure("export_incomplete", "partial");
    }
    Bytes readBack(int folder, const std::string& name, std::uint64_t maximumBytes) override {
        Bytes bytes = real().readBack(folder, name, maximumBytes);
        if (name.ends_with(corruptReading) && !bytes.empty())
            bytes.front() ^= 1;
        return bytes;
    }
    void remove(int folder, const std::string& name) override { real().remove(folder, name); }
};

class AgentExportFilesTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    // A path-only descriptor, the form in which a granted folder is held. It is opened after
    // `folder` has created the directory, so the member order matters.
    FileDescriptor grant{::open(folder.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    FaultyFolderFiles files;
    // Validation has to fill in the candidate and the evidence, because the next member
    // dereferences both.
    LocalProject project = [] {
        LocalProject validated = sampleProject();
        validate(validated);
        return validated;
    }();
    std::vector<AgentExportFile> exported =
        AgentExportFiles::make("Pelorin-X", *project.candidate, *project.evidence);

    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename());
        // The directory iterator gives no fixed order, so the names are sorted before they are
        // compared.
        std::ranges::sort(names);
        return names;
    }
    static std::string contentOf(const std::filesystem::path& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }
};

TEST_F(AgentExportFilesTest, WritesThePdfAndBothReportsUnderOneBaseName) {
    const auto names = AgentExportFiles::write(files, grant.get(), exported);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Pelorin-X.pdf", "Pelorin-X.html", "Pelorin-X.json"}));
    EXPECT_EQ(contentOf(folder / "Pelorin-X.pdf"), "%PDF-1.7 checked");
    // The reports must match a fresh rendering of the same evidence, byte for byte.
    EXPECT_EQ(contentOf(folder / "Pelorin-X.json"),
              json::encodeReport(project.evidence->forExport(std::nullopt)));
    EXPECT_EQ(contentOf(folder / "Pelorin-X.html"),
              EvidenceHTML::render(*project.evidence, std::nullopt));
}

TEST_F(AgentExportFilesTest, AFailureRemovesEveryFileTheExportWrote) {
    struct Case {
        const char* name;
        std::string failWriting;
        std::string corruptReading;
        std::string code;
    };
    // The write fault leaves a truncated page; the read faults leave complete files that do not
    // compare equal. In all three cases everything must go.
    for (const Case& fault : {Case{"html write fails", ".html", "-", "export_incomplete"},
                              Case{"json reads back changed", "-", ".json", "export_failed"},
                              Case{"pdf reads back changed", "-", ".pdf", "export_failed"}}) {
        SCOPED_TRACE(fault.name);
        files.failWriting = fault.failWriting;
        files.corruptReading = fault.corruptReading;
        try {
            AgentExportFiles::write(files, grant.get(), exported);
            // Reached only if nothing was thrown; without it, an export that ignored the fault
            // would get past the check of the code.
            ADD_FAILURE() << "the export succeeded";
        } catch (const AgentFailure& failure) {
            EXPECT_EQ(failure.code, fault.code);
        }
        // An empty folder also prepares the next case, which writes the same three names and would
        // be refused if one were left.
        EXPECT_EQ(folderNames(), std::vector<std::string>{});
    }
}

TEST_F(AgentExportFilesTest, AnExistingFileIsNeitherReplacedNorRemoved) {
    folder.write("Pelorin-X.html", "someone else's page");
    EXPECT_THROW(AgentExportFiles::write(files, grant.get(), exported), AgentFailure);
    // The one remaining name shows both halves of the rule: the export's own files are gone, while
    // the file it did not create is kept.
    EXPECT_EQ(folderNames(), std::vector<std::string>{"Pelorin-X.html"});
    EXPECT_EQ(contentOf(folder / "Pelorin-X.html"), "someone else's page");
}

} // namespace
} // namespace pelorin::test
