#include "core/storage/ProjectContainer.h"

#include "core/model/PDFInspection.h"
#include "core/storage/ProjectFailure.h"

#include "tests/storage/ProjectFixture.h"
#include "tests/storage/StorageTesting.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

namespace fs = std::filesystem;
using Kind = ProjectFailure::Kind;

class ProjectContainerTest : public ::testing::Test {
protected:
    LocalProject read(const fs::path& path) {
        return ProjectContainer::read(path, key, FileSystem::real(), clock);
    }
    void write(const LocalProject& written) {
        ProjectContainer::write(written, key, file, FileSystem::real());
    }
    // A version-2 file whose description is the given JSON, with this project's PDFs.
    void writeDescription(const json::Value& description) {
        ContainerFormat::write({SharedBytes(byteView(description.dump())), project.original, {}},
                               key, file, FileSystem::real());
    }
    json::Value description() const { return json::parse(test::encoded(project)); }

    TestClock clock{Date(1000)};
    const SymmetricKey key = SymmetricKey::random();
    const test::TemporaryFolder folder;
    LocalProject project = test::sampleProject();
    const fs::path file = folder / (project.id.text() + ".pelorin");
};

TEST_F(ProjectContainerTest, AProjectWithItsOutputReadsBackWhole) {
    test::validate(project);
    project.archivedAt = Date(500);
    write(project);
    EXPECT_EQ(test::encoded(read(file)), test::encoded(project));

    const ContainerFormat::Contents contents = ContainerFormat::read(file, key, FileSystem::real());
    const json::Value stored = json::parse(textView(contents.sections.description.view()));
    EXPECT_EQ(stored["original"], "");
    EXPECT_FALSE(stored.contains("candidate"));
    EXPECT_EQ(contents.sections.candidate, *project.candidate);
}

TEST_F(ProjectContainerTest, IdentityChecksRefuseInconsistentProjects) {
    const struct {
        const char* name;
        std::function<void(LocalProject&)> change;
        bool reads;
    } cases[] = {
        {"output without evidence",
         [](LocalProject& p) { p.candidate = SharedBytes(byteView("x")); }, false},
        {"evidence of another output",
         [](LocalProject& p) {
             test::validate(p);
             p.candidate = SharedBytes(byteView("another output"));
         },
         false},
        {"original that is not the inspected one",
         [](LocalProject& p) { p.original = SharedBytes(byteView("%PDF other")); }, false},
        {"evidence without an output",
         [](LocalProject& p) { p.evidence = test::evidenceFor(p, "whatever"); }, true},
    };
    for (const auto& c : cases) {
        LocalProject changed = project;
        c.change(changed);
        write(changed);
        EXPECT_EQ(test::projectFailureOf([&] { read(file); }),
                  c.reads ? std::nullopt : std::optional(Kind::inconsistent))
            << c.name;
    }
}

TEST_F(ProjectContainerTest, OlderDescriptionsAreMigratedWithTheOriginalSection) {
    json::Value older = description();
    older["schemaVersion"] = 1;
    older.erase("original");
    writeDescription(older);
    const LocalProject migrated = read(file);
    EXPECT_EQ(migrated.original, project.original);
    ASSERT_TRUE(migrated.migration);
    EXPECT_EQ(migrated.migration->fromSchema, 1);
    EXPECT_EQ(migrated.id, project.id);

    older.erase("schemaVersion");
    older.erase("id");
    writeDescription(older);
    EXPECT_EQ(read(file).id, project.id) << "the identity from the file name";

    older["schemaVersion"] = 3;
    writeDescription(older);
    try {
        read(file);
        ADD_FAILURE() << "a newer project was read";
    } catch (const ProjectFailure& failure) {
        EXPECT_EQ(failure, ProjectFailure::newerVersion(3));
    }
}

// A current description the strict decoder refuses is damaged: migrating it would drop its
// evidence, output and history, and the next save would make that loss permanent.
TEST_F(ProjectContainerTest, ACurrentDescriptionThatDoesNotDecodeIsNeverMigrated) {
    json::Value damaged = description();
    damaged.erase("undo");
    writeDescription(damaged);
    EXPECT_EQ(test::projectFailureOf([&] { read(file); }), Kind::notAProject);
    EXPECT_EQ(
        test::projectFailureOf([&] { ProjectContainer::summary(file, key, FileSystem::real()); }),
        std::nullopt)
        << "its listing facts are still readable";
}

TEST_F(ProjectContainerTest, LegacyFilesAreMigrated) {
    json::Value older = description();
    older["schemaVersion"] = 1;
    test::writeBytes(file, ProjectCryptography::seal(byteView(older.dump()), key));
    const LocalProject migrated = read(file);
    EXPECT_EQ(migrated.original, project.original);
    EXPECT_EQ(migrated.inspection->sha256, project.inspection->sha256);
    EXPECT_EQ(migrated.inspection->title, "Annual report");
    EXPECT_EQ(ProjectContainer::summary(file, key, FileSystem::real()).id, project.id);

    write(migrated);
    EXPECT_EQ(ContainerFormat::read(file, key, FileSystem::real()).version, 2);
}

TEST_F(ProjectContainerTest, SummariesReadOnlyTheDescription) {
    project.archivedAt = Date(700);
    test::validate(project);
    write(project);
    Bytes bytes = test::readBytes(file);
    bytes[bytes.size() - 1] ^= 0x01; // the checked output's tag
    test::writeBytes(file, bytes);
    const ProjectSummary summary = ProjectContainer::summary(file, key, FileSystem::real());
    EXPECT_EQ(summary,
              (ProjectSummary{project.id, "report.pdf", project.modifiedAt, Date(700), 3}));
    EXPECT_EQ(test::projectFailureOf([&] { read(file); }), Kind::wrongKeyOrDamaged);

    json::Value noName = description();
    noName.erase("filename");
    writeDescription(noName);
    EXPECT_EQ(
        test::projectFailureOf([&] { ProjectContainer::summary(file, key, FileSystem::real()); }),
        Kind::notAProject);

    json::Value endless = description();
    endless["inspection"]["page_count"] = 9e18;
    writeDescription(endless);
    EXPECT_EQ(
        test::projectFailureOf([&] { ProjectContainer::summary(file, key, FileSystem::real()); }),
        Kind::notAProject);
}

} // namespace
} // namespace pelorin
