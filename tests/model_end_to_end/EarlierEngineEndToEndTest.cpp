// A project and a portable backup made when the engine read a PDF's page content in its earlier
// form (tests/fixtures/earlier-engine): the previous engine listed neither drawings of paths nor
// a link's text apart from the text around it, and the person's plan assigns the items it listed.
// Opened or restored with the staged engine, the draft is carried over to this engine's reading,
// and the repair writes every content item once with the person's roles, description and order.

#include "core/json/Json.h"
#include "core/json/JsonText.h"
#include "core/model/EngineVersion.h"
#include "core/model/PDFInspection.h"
#include "core/storage/PortableProject.h"
#include "core/structure/StructurePlan.h"
#include "tests/model_document/StagedApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace pelorin::test {
namespace {

namespace fs = std::filesystem;

const fs::path earlierFixtures = testSourceFolder().parent_path() / "fixtures" / "earlier-engine";
const std::string backupPassphrase = "twelve bytes or more";

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The project as the person left it: the previous engine's inspection of garden.pdf and a plan
// over its items (a heading, the paragraph's one run with the link inside it, the picture with
// its description, the last paragraph).
LocalProject earlierProject() {
    const std::string pdf = fileText(earlierFixtures / "garden.pdf");
    PDFInspection inspection = json::decode<PDFInspection>(
        json::parse(fileText(earlierFixtures / "garden.inspection.json")));
    LocalProject project = LocalProject::make("garden.pdf", SharedBytes(byteView(pdf)), inspection);
    std::vector<StructureItem> plan{
        StructureItem::make("D", "Document", std::nullopt, {}),
        StructureItem::make("H", "H1", "D", {"text 4.0:8"}),
        StructureItem::make("P", "P", "D", {"run 4.0:13/10.0:5..11"}),
        StructureItem::make("L", "Link", "P", {"link 11.0"}),
        StructureItem::make("F", "Figure", "D", {"image 4.0:29"}),
        StructureItem::make("W", "P", "D", {"text 4.0:39"}),
    };
    plan[3].alt = "Planting guide";
    plan[4].alt = "A photograph of the vegetable beds";
    PDFEdits draft;
    draft.structure = std::move(plan);
    draft.language = "en-GB";
    project.change(std::move(draft));
    return project;
}

// The draft on this engine's reading keeps every element of the person's, in order, and is a
// plan this reading accepts; the output written from it tags every item.
void expectCarriedOverAndRepaired(StagedApplication& app, const LocalProject& earlier) {
    DocumentModel& model = app.model;
    const LocalProject& opened = *model.project();
    EXPECT_EQ(opened.inspection->engineVersion, currentEngineVersion);
    const std::vector<StructureItem>& plan = *opened.edits.structure;
    EXPECT_NO_THROW(StructurePlan::validate(plan, *opened.inspection));
    const std::vector<StructureItem>& before = *earlier.edits.structure;
    ASSERT_GT(plan.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(plan[i].id, before[i].id);
        EXPECT_EQ(plan[i].role, before[i].role);
        EXPECT_EQ(plan[i].alt, before[i].alt);
        EXPECT_EQ(plan[i].parent, before[i].parent);
    }
    for (std::size_t i = before.size(); i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].role, "Artifact");
        ASSERT_EQ(plan[i].content.size(), 1u);
        EXPECT_TRUE(plan[i].content.front().starts_with("drawing ")) << plan[i].content.front();
    }
    ASSERT_TRUE(model.notice());
    EXPECT_NE(model.notice()->find("Your structure draft was carried over"), std::string::npos)
        << *model.notice();

    ASSERT_NO_FATAL_FAILURE(app.validate());
    const PDFInspection& output = *model.project()->evidence->inspection;
    const auto tags = std::ranges::find(output.checks, "tags", &Finding::id);
    ASSERT_NE(tags, output.checks.end());
    EXPECT_EQ(tags->status, "pass") << "every content item is tagged or an artifact";
    std::vector<std::string> roles;
    std::string figureAlt;
    for (const PDFNode& node : output.nodes) {
        roles.push_back(node.role);
        if (node.role == "Figure")
            figureAlt = node.alt;
    }
    EXPECT_EQ(roles, (std::vector<std::string>{"Document", "H1", "P", "Link", "Figure", "P"}));
    EXPECT_EQ(figureAlt, "A photograph of the vegetable beds");
}

class EarlierEngineEndToEnd : public ::testing::Test {
protected:
    TemporaryFolder folder;
    StagedApplication app{folder};
    LocalProject earlier = earlierProject();

    void SetUp() override {
        ASSERT_EQ(earlier.inspection->engineVersion, "mac-pdf-objects-0.9.0");
        ASSERT_NO_THROW(StructurePlan::validate(*earlier.edits.structure, *earlier.inspection))
            << "the person's plan fits the reading it was made on";
    }

    void waitForTheModel() {
        ASSERT_TRUE(waitFor([&] { return !app.model.busy(); }, twoMinutes));
        ASSERT_EQ(app.model.error(), std::nullopt) << *app.model.error();
        ASSERT_TRUE(app.model.project());
    }
};

TEST_F(EarlierEngineEndToEnd, AStoredProjectOpensCarriedOverAndRepairs) {
    app.store.save(earlier).get();
    app.model.openProject(earlier.id);
    ASSERT_NO_FATAL_FAILURE(waitForTheModel());
    EXPECT_EQ(app.model.project()->id, earlier.id);
    ASSERT_NO_FATAL_FAILURE(expectCarriedOverAndRepaired(app, earlier));
}

TEST_F(EarlierEngineEndToEnd, APortableBackupRestoresCarriedOverAndRepairs) {
    const fs::path backup = folder / "garden.pelorinbackup";
    PortableProject::write(earlier, backupPassphrase, "file://" + backup.string());
    auto restored = app.model.restoreBackup(
        QUrl::fromLocalFile(QString::fromStdString(backup.string())), backupPassphrase);
    ASSERT_NO_FATAL_FAILURE(waitForTheModel());
    EXPECT_NE(app.model.project()->id, earlier.id);
    ASSERT_NO_FATAL_FAILURE(expectCarriedOverAndRepaired(app, earlier));
}

} // namespace
} // namespace pelorin::test
