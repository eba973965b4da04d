// The document model as the application runs it: the staged engine program, the encrypted
// project store with its key in a real keyring (run-in-keyring-session.sh), a thread pool and the
// user's preferences file. A fixture PDF is opened, renamed, saved before quitting and opened
// again by a second model over a second store, as after a restart.

#include "Pelorin/model/settings/SettingsBackend.h"
#include "core/base/Hashing.h"
#include "core/storage/LibsecretBackend.h"
#include "core/storage/ProjectKeyProvider.h"
#include "core/storage/SecretItems.h"
#include "tests/model_document/ApplicationModel.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pelorin::test {
namespace {

// One run of the application's model over the real services.
struct Application {
    explicit Application(const std::filesystem::path& jobs)
        : engine(stageFolder() / "lib/pelorin/resources", jobs, {}),
          store(ProjectStore::defaultDirectory(),
                ProjectKeyProvider(SecureStore(std::string(SecretItems::projectsService),
                                               std::make_shared<LibsecretBackend>()),
                                   ProjectStore::defaultDirectory())) {}

    LocalEngine engine;
    ProjectStore store;
    SettingsBackend settings;
    ApplicationModel running{engine, store, settings};
    DocumentModel& model = running.model;
};

TEST(DocumentModelEndToEnd, OpensAFixtureAndReopensItsProject) {
    const TemporaryFolder folder;
    const Bytes pdf = PdfFixture::tagged();
    std::ofstream(folder / "Garden report.pdf", std::ios::binary)
        .write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));

    Uuid id;
    {
        Application first(folder / "jobs");
        bool opened = false;
        std::string failure;
        first.model.startOpen(
            QUrl::fromLocalFile(QString::fromStdString((folder / "Garden report.pdf").string())),
            [&](std::exception_ptr error) {
                opened = true;
                try {
                    if (error)
                        std::rethrow_exception(error);
                } catch (const std::exception& caught) {
                    failure = caught.what();
                }
            });
        ASSERT_TRUE(waitFor([&] { return opened && !first.model.busy(); }));
        ASSERT_EQ(failure, "");
        const LocalProject& project = *first.model.project();
        EXPECT_EQ(project.inspection->sha256, sha256(pdf));
        EXPECT_EQ(project.inspection->title, PdfFixture::taggedTitle);
        EXPECT_FALSE(project.inspection->nodes.empty());
        EXPECT_EQ(first.model.selectedNode(), project.inspection->nodes.front().id);
        EXPECT_TRUE(first.model.saved());
        id = project.id;

        first.model.renameOpenProject("Harvest");
        auto quit = first.model.saveBeforeQuit();
        ASSERT_TRUE(waitFor([&] { return quit.isFinished(); }));
        EXPECT_TRUE(first.model.saved());
        EXPECT_FALSE(first.model.error());
    }

    Application second(folder / "jobs");
    second.model.openProject(id);
    ASSERT_TRUE(waitFor([&] { return !second.model.busy(); }));
    ASSERT_FALSE(second.model.error()) << *second.model.error();
    ASSERT_TRUE(second.model.project());
    EXPECT_EQ(second.model.project()->id, id);
    EXPECT_EQ(second.model.project()->filename, "Harvest.pdf");
    EXPECT_EQ(second.model.project()->original.view().size(), pdf.size());
    EXPECT_EQ(second.model.notice(), "Opened from encrypted storage on this computer.");
}

} // namespace
} // namespace pelorin::test

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
