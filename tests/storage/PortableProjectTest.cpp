#include "core/storage/PortableProject.h"

#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/model/PDFInspection.h"
#include "core/storage/BackupFormat.h"

#include "tests/storage/ProjectFixture.h"
#include "tests/storage/StorageTesting.h"
#include "tests/support/Sentence.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pelorin {
namespace {

const std::string portablePassphrase = "twelve bytes or more";
const std::string inconsistent = "The backup version or document evidence is inconsistent.";

// A project with every part a restore must drop or keep.
LocalProject fullProject(const Clock& clock) {
    LocalProject project = test::sampleProject("report.pdf", clock);
    project.revision = 12;
    test::validate(project);
    ReviewRecord review;
    review.outputSHA256 = project.evidence->outputSHA256;
    project.evidence->reviews = {review, review};
    project.clearedResult = ClearedResult{PDFEdits(), SharedBytes(byteView("set aside")),
                                          test::evidenceFor(project, "set aside")};
    project.agentActivity = std::vector<AgentActivity>{AgentActivity{}};
    project.archivedAt = Date(3);
    project.migration = ProjectMigrationRecord{};
    project.handoff = ProjectHandoff{};
    project.statementDraft = AccessibilityStatementDraft{};
    project.statementDraft->title = "Statement";
    project.statementDraft->personStatement = PersonConformanceStatement{};
    project.dismissedGraphics = std::vector<std::string>{"graphic-1"};
    return project;
}

class PortableProjectTest : public ::testing::Test {
protected:
    TestClock clock{Date(100)};
    LocalProject project = fullProject(clock);
};

// A backup carries the project without its checked output and without a set-aside one.
TEST_F(PortableProjectTest, SealsTheProjectWithoutItsOutputs) {
    const Bytes backup = PortableProject::seal(project, portablePassphrase, clock);
    const ProjectArchive archive = PortableProject::open(backup, portablePassphrase);
    EXPECT_EQ(archive.schemaVersion, 1);
    EXPECT_EQ(archive.createdAt, Date(100));
    EXPECT_FALSE(archive.project.candidate);
    EXPECT_FALSE(archive.project.clearedResult);
    LocalProject expected = project;
    expected.candidate.reset();
    expected.clearedResult.reset();
    EXPECT_EQ(test::encoded(archive.project), test::encoded(expected));
}

// Written as a private export, the backup holds what `seal` gives; a passphrase refused by the
// format creates no file.
TEST_F(PortableProjectTest, WritesTheBackupAsAPrivateExport) {
    const test::TemporaryFolder folder;
    PortableProject::write(project, portablePassphrase,
                           "file://" + (folder / "a.plrproject").string(), FileSystem::real(),
                           clock);
    const Bytes backup = test::readBytes(folder / "a.plrproject");
    EXPECT_EQ(backup.size(), PortableProject::seal(project, portablePassphrase, clock).size());
    EXPECT_EQ(test::encoded(PortableProject::open(backup, portablePassphrase).project),
              test::encoded(
                  PortableProject::open(PortableProject::seal(project, portablePassphrase, clock),
                                        portablePassphrase)
                      .project));
    EXPECT_THROW(
        PortableProject::write(project, "short", "file://" + (folder / "b.plrproject").string()),
        LocalError);
    EXPECT_FALSE(std::filesystem::exists(folder / "b.plrproject"));
}

TEST_F(PortableProjectTest, RestoresAsANewValidatedAgainProject) {
    const ProjectArchive archive = ProjectArchive::make(project, clock);
    clock.set(Date(200));
    const LocalProject restored =
        archive.restored(*project.inspection, "package-hash", clock).project;
    EXPECT_NE(restored.id, project.id);
    EXPECT_EQ(restored.filename, project.filename);
    EXPECT_EQ(restored.original, project.original);
    EXPECT_FALSE(restored.candidate);
    EXPECT_FALSE(restored.evidence);
    EXPECT_FALSE(restored.clearedResult);
    EXPECT_FALSE(restored.agentActivity);
    EXPECT_FALSE(restored.archivedAt);
    EXPECT_FALSE(restored.migration);
    EXPECT_FALSE(restored.typedRecovery);
    ASSERT_TRUE(restored.statementDraft);
    EXPECT_EQ(restored.statementDraft->title, "Statement");
    EXPECT_FALSE(restored.statementDraft->personStatement);
    EXPECT_EQ(restored.dismissedGraphics, project.dismissedGraphics);
    EXPECT_EQ(restored.modifiedAt, Date(200));
    EXPECT_EQ(restored.revision, 0u);
    ASSERT_TRUE(restored.handoff);
    EXPECT_EQ(restored.handoff->sourceProjectID, project.id);
    EXPECT_EQ(restored.handoff->sourceRevision, 12u);
    EXPECT_EQ(restored.handoff->packageSHA256, "package-hash");
    EXPECT_EQ(restored.handoff->previousOutputSHA256, project.evidence->outputSHA256);
    EXPECT_EQ(restored.handoff->previousReviewCount, 2);
    EXPECT_EQ(restored.handoff->importedAt, Date(200));

    EXPECT_NE(archive.restored(*project.inspection, "package-hash", clock).project.id, restored.id);
    PDFInspection other = *project.inspection;
    other.sha256 = sha256(byteView("another PDF"));
    EXPECT_EQ(test::sentenceOf([&] { archive.restored(other, "package-hash", clock); }),
              "The restored PDF identity could not be verified.");
}

// A draft comes back only when it passes the checks of an edit against the fresh inspection:
// a backup need not have been made by this application.
TEST_F(PortableProjectTest, ADraftAnEditWouldRefuseIsNotRestored) {
    std::vector<OutlineEntry> deepOutline;
    for (int level = 0; level < 40; ++level) {
        deepOutline.push_back({std::to_string(level),
                               level == 0 ? std::nullopt : std::optional(std::to_string(level - 1)),
                               "Level", 1});
    }
    const struct {
        const char* name;
        std::function<void(PDFEdits&)> change;
    } cases[] = {
        {"PDF/UA part 99", [](PDFEdits& draft) { draft.pdfuaPart = 99; }},
        {"language with a line break", [](PDFEdits& draft) { draft.language = "en\n/Evil"; }},
        {"outline 40 levels deep", [&](PDFEdits& draft) { draft.outline = deepOutline; }},
        {"page-label style X",
         [](PDFEdits& draft) {
             draft.pageLabels = std::vector<PageLabelRange>{{1, "X", "", 1}};
         }},
    };
    for (const auto& c : cases) {
        LocalProject changed = project;
        c.change(changed.edits);
        const ProjectArchive archive = ProjectArchive::make(changed, clock);
        EXPECT_EQ(
            test::sentenceOf([&] { archive.restored(*project.inspection, "package-hash", clock); }),
            inconsistent)
            << c.name;
    }
    project.edits.language = "fr";
    project.edits.pdfuaPart = 1;
    project.edits.outline = std::vector<OutlineEntry>(deepOutline.begin(), deepOutline.begin() + 3);
    const ProjectArchive archive = ProjectArchive::make(project, clock);
    EXPECT_EQ(archive.restored(*project.inspection, "package-hash", clock).project.edits,
              project.edits);
}

// A backup an earlier engine inspected: its plan assigns every item of that reading, and this
// engine lists a drawing more. The backup is restored with every draft carried over to the fresh
// reading, saying what changed; a draft its own reading refuses, or a reading that differs though
// the same engine made it, is still refused.
TEST_F(PortableProjectTest, ABackupOfAnEarlierEnginesReadingIsRestoredWithItsDraftCarriedOver) {
    const auto item = [](std::string id, std::string kind) {
        PDFContentItem made;
        made.id = std::move(id);
        made.page = 1;
        made.kind = std::move(kind);
        return made;
    };
    PDFInspection earlier = *project.inspection;
    earlier.engineVersion = "mac-pdf-objects-0.9.0";
    earlier.content = std::vector{item("image 5.0:4", "image")};
    PDFInspection fresh = *project.inspection;
    fresh.content = std::vector{item("image 5.0:4", "image"), item("drawing 5.0:6..9", "drawing")};
    const auto planned = [](std::string alt) {
        PDFEdits draft;
        draft.structure =
            std::vector{StructureItem::make("F", "Figure", std::nullopt, {"image 5.0:4"})};
        draft.structure->front().alt = std::move(alt);
        return draft;
    };
    project.inspection = earlier;
    project.edits = planned("A map");
    project.undo = {planned("")};

    const ProjectArchive archive = ProjectArchive::make(project, clock);
    ASSERT_EQ(test::sentenceOf([&] { ProjectArchive::checkDraft(project.edits, fresh); }),
              inconsistent);
    const ReinspectedProject restored = archive.restored(fresh, "package-hash", clock);
    const auto carried = [&](const PDFEdits& draft) {
        const std::vector<StructureItem>& plan = *draft.structure;
        EXPECT_EQ(plan.size(), 2u);
        EXPECT_EQ(plan.back().role, "Artifact");
        EXPECT_EQ(plan.back().content, std::vector<std::string>{"drawing 5.0:6..9"});
        ProjectArchive::checkDraft(draft, fresh);
        return plan.front();
    };
    EXPECT_EQ(carried(restored.project.edits).alt, "A map");
    ASSERT_EQ(restored.project.undo.size(), 1u);
    EXPECT_EQ(carried(*restored.project.undo.front()).alt, "");
    EXPECT_EQ(restored.project.inspection->content, fresh.content);
    EXPECT_EQ(restored.notice(),
              "Your structure draft was carried over to this version's reading of the page "
              "content: 1 newly listed item was made decorative. Review the structure in the "
              "Structure workspace, then validate again.");

    const struct {
        const char* name;
        std::function<void(LocalProject&)> change;
    } refused[] = {
        {"the same engine's reading",
         [&](LocalProject& p) {
             PDFInspection same = earlier;
             same.engineVersion = fresh.engineVersion;
             p.inspection = same;
         }},
        {"a draft its own reading refuses",
         [](LocalProject& p) { p.edits.structure->front().content = {"image 5.0:8"}; }},
    };
    for (const auto& c : refused) {
        LocalProject changed = project;
        c.change(changed);
        EXPECT_EQ(test::sentenceOf([&] {
                      ProjectArchive::make(changed, clock).restored(fresh, "package-hash", clock);
                  }),
                  inconsistent)
            << c.name;
    }
}

// Archives not made by seal are checked before anything is restored from them.
TEST_F(PortableProjectTest, InconsistentArchivesAreRefused) {
    const auto sealed = [](const ProjectArchive& archive) {
        return BackupFormat::seal(byteView(json::encode(archive.toJson())), portablePassphrase);
    };
    ProjectArchive archive = ProjectArchive::make(project, clock);
    const struct {
        const char* name;
        std::function<void(ProjectArchive&)> change;
    } cases[] = {
        {"archive version", [](ProjectArchive& a) { a.schemaVersion = 2; }},
        {"project version", [](ProjectArchive& a) { a.project.schemaVersion = 1; }},
        {"original not the inspected one",
         [](ProjectArchive& a) { a.project.original = SharedBytes(byteView("%PDF other")); }},
        {"output without its evidence", [](ProjectArchive& a) { a.project.evidence.reset(); }},
    };
    for (const auto& c : cases) {
        ProjectArchive changed = archive;
        c.change(changed);
        EXPECT_EQ(
            test::sentenceOf([&] { PortableProject::open(sealed(changed), portablePassphrase); }),
            inconsistent)
            << c.name;
    }
    EXPECT_NO_THROW(PortableProject::open(sealed(archive), portablePassphrase))
        << "output and evidence agree";
}

TEST_F(PortableProjectTest, DecryptedTextThatIsNotAnArchiveFailsToDecode) {
    for (const std::string& text : {std::string(R"({"schemaVersion":1})"),
                                    std::string(100000, '[') + std::string(100000, ']')}) {
        EXPECT_THROW(PortableProject::open(BackupFormat::seal(byteView(text), portablePassphrase),
                                           portablePassphrase),
                     json::JsonError);
    }
}

} // namespace
} // namespace pelorin
