// A batch as the application runs it, with the staged engine and validator, the page layer and
// the encrypted project store: three fixture PDFs become saved projects with their outcome lines.

#include "Pelorin/model/batch/BatchRunner.h"
#include "Pelorin/model/batch/LocalBatchServices.h"
#include "Pelorin/model/document/LocalEngineService.h"
#include "Pelorin/model/document/LocalRecognitionService.h"
#include "Pelorin/model/document/LocalStoreService.h"
#include "core/pdf/PageLayerServices.h"
#include "core/storage/ProjectStore.h"
#include "core/storage/SymmetricKey.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

TEST(BatchEndToEnd, ThreeFixturesBecomeSavedProjectsWithTheirOutcomes) {
    const TemporaryFolder folder;
    const auto queue = [&](const std::string& name, const Bytes& pdf) {
        folder.write(name, std::string(pdf.begin(), pdf.end()));
        BatchItem item;
        item.url = folder / name;
        return item;
    };
    std::vector<BatchItem> files{queue("Untagged.pdf", PdfFixture::untaggedText(2)),
                                 queue("Tagged.pdf", PdfFixture::tagged()),
                                 queue("Claims PDF-A.pdf", PdfFixture::pdfaClaim())};

    LocalEngine engine(stageFolder() / "lib/pelorin/resources", folder / "jobs",
                       PageLayerServices::engineServices());
    const LocalEngineService engineService{engine};
    const LocalRecognitionService recognition;
    ProjectStore projects(folder / "projects", [key = SymmetricKey::random()] { return key; });
    LocalStoreService store{projects};
    const BatchRunner runner{localBatchServices(engineService, recognition, store,
                                                FileSystem::real(), SystemClock::shared())};

    LocalRepairRule rule =
        LocalRepairRule::make("Language and tags", "en-GB", false, true, std::nullopt, true, true);
    rule.proposeTags = true;
    CancellationFlag cancellation;
    bool finished = false;
    runner.run(files, rule, cancellation, [&](BatchRunWrite write) {
        if (write.kind == BatchRunWrite::Kind::item)
            files.at(write.index) = write.item;
        finished = write.kind == BatchRunWrite::Kind::finished;
    });
    ASSERT_TRUE(finished);

    // The fixtures are not conformant, so none passes the machine checks; the untagged ones get
    // a tag draft, the tagged one none, and a PDF/A claim the output cannot keep is said so.
    const std::vector<std::string> outcomes{
        "Saved with findings · 5 tags proposed as a draft, not reviewed · human review required",
        "Saved with findings · human review required",
        "Saved with findings · 3 tags proposed as a draft, not reviewed · PDF/A claim not "
        "confirmed, see report · human review required"};
    for (std::size_t index = 0; index < files.size(); ++index) {
        const BatchItem& item = files[index];
        SCOPED_TRACE(item.url.filename().string());
        EXPECT_EQ(item.status, outcomes[index]);
        EXPECT_FALSE(item.failed) << item.status;
        ASSERT_TRUE(item.projectID);
        const LocalProject saved = store.open(*item.projectID);
        EXPECT_EQ(saved.filename, item.url.filename().string());
        EXPECT_EQ(saved.edits.language, "en-GB");
        ASSERT_TRUE(saved.candidate && saved.evidence);
        EXPECT_EQ(saved.revision, 2u);
        EXPECT_EQ(saved.taggingNotes.has_value(), index != 1);
        EXPECT_EQ(saved.edits.structure.has_value(), index != 1);
    }
}

} // namespace
} // namespace pelorin::test
