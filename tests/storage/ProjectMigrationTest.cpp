/*
 * Turns older JSON descriptions into current projects and checks what is carried over, replaced,
 * noted or refused. The older() description is the common starting point; tests alter one copy of
 * it, dump it to text and migrate that text, so parsing is covered as well. Facts that cannot be
 * kept get defaults, parts that do not decode become notes, and a missing original or identity
 * stops the migration with a failure kind. A fixed clock makes the migration time predictable.
 */
#include "core/storage/ProjectMigration.h"

#include "core/base/Hashing.h"
#include "core/json/JsonText.h"
#include "core/model/PDFInspection.h"
#include "core/project/LocalProject.h"
#include "core/storage/ProjectFailure.h"

#include "tests/storage/StorageTesting.h"

#include <gtest/gtest.h>

#include <limits>

namespace pelorin {
namespace {

using Kind = ProjectFailure::Kind;
using json::Value;

const std::string pdf = "%PDF-1.4 older project";
// The identity from the file and the one inside the description differ on purpose, so a test can
// tell which of them was used.
const Uuid fileID = *Uuid::parse("11111111-2222-4333-8444-555555555555");
const Uuid storedID = *Uuid::parse("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");

// A first-generation description: the original inside as base64, an older draft and evidence.
Value older() {
    // The numbers are chosen to be traceable: revision 41 must come out as 42, the three reviews
    // as a count of 3, and the 12 pages must not survive, since the placeholder inspection says 1.
    return {{"schemaVersion", 1},
            {"id", storedID.text()},
            {"filename", "Minutes.pdf"},
            {"original", base64Encode(byteView(pdf))},
            {"inspection", {{"title", "Minutes"}, {"language", "en-GB"}, {"page_count", 12}}},
            {"modifiedAt", 4000},
            {"revision", 41},
            {"edits",
             {{"nodes", Value::array()},
              {"forms", Value::array()},
              {"links", Value::array()},
              {"title", "Minutes of the meeting"}}},
            {"evidence", {{"outputSHA256", "abc"}, {"reviews", {1, 2, 3}}}},
            {"candidate", base64Encode(byteView("old output"))}};
}

// Runs migrations with the file's identity supplied and the time held at 9000. Tests that need a
// missing identity or text that is not a dumped value call ProjectMigration directly.
class ProjectMigrationTest : public ::testing::Test {
protected:
    // An absent original means the one embedded in the description is used; a given one replaces
    // it, even when it is empty.
    LocalProject migrate(const Value& description, std::optional<SharedBytes> original = {}) {
        return ProjectMigration::migrate(byteView(description.dump()), fileID, std::move(original),
                                         clock);
    }
    std::optional<Kind> failureOf(const Value& description) {
        return test::projectFailureOf([&] { migrate(description); });
    }

    TestClock clock{Date(9000)};
};

TEST_F(ProjectMigrationTest, CarriesTheOlderProjectOver) {
    const LocalProject project = migrate(older());
    EXPECT_EQ(project.schemaVersion, 2);
    EXPECT_EQ(project.id, storedID);
    EXPECT_EQ(project.filename, "Minutes.pdf");
    EXPECT_EQ(textView(project.original.view()), pdf);
    EXPECT_EQ(project.modifiedAt, Date(4000));
    // Migration counts as a change, so the revision goes up by one: 41 + 1 = 42.
    EXPECT_EQ(project.revision, 42u);
    EXPECT_EQ(project.edits.title, "Minutes of the meeting");
    EXPECT_TRUE(project.edits.orders.empty());
    // The old output and its evidence are not carried over as current results. What remains of
    // them is the hash and the review count in the migration record below.
    EXPECT_FALSE(project.candidate);
    EXPECT_FALSE(project.evidence);

    // The placeholder inspection names the original, so the identity check on reading passes.
    EXPECT_EQ(project.inspection->sha256, sha256(byteView(pdf)));
    // Page count and PDF version are placeholder values: the description says 12 pages and the
    // original's header says 1.4, yet 1 and "1.7" are expected. Title and language do come from
    // the older inspection, and needsInspection marks the rest as still to be found out.
    EXPECT_EQ(project.inspection->pageCount, 1);
    EXPECT_EQ(project.inspection->title, "Minutes");
    EXPECT_EQ(project.inspection->language, "en-GB");
    EXPECT_EQ(project.inspection->pdfVersion, "1.7");

    ASSERT_TRUE(project.migration);
    EXPECT_EQ(project.migration->fromSchema, 1);
    EXPECT_EQ(project.migration->migratedAt, Date(9000));
    EXPECT_EQ(project.migration->previousOutputSHA256, "abc");
    EXPECT_EQ(project.migration->previousReviewCount, 3);
    EXPECT_TRUE(project.migration->notes.empty());
    EXPECT_TRUE(project.migration->needsInspection);
}

TEST_F(ProjectMigrationTest, Versions) {
    Value description = older();
    // A description without a version counts as version 1, while an explicit 0 is recorded as 0.
    description.erase("schemaVersion");
    EXPECT_EQ(migrate(description).migration->fromSchema, 1);
    description["schemaVersion"] = 0;
    EXPECT_EQ(migrate(description).migration->fromSchema, 0);
    description["schemaVersion"] = 3;
    // The exception is caught by hand because projectFailureOf gives the kind alone, and the
    // format number 3 has to be checked too.
    try {
        migrate(description);
        ADD_FAILURE() << "a newer description was migrated";
    } catch (const ProjectFailure& failure) {
        EXPECT_EQ(failure, ProjectFailure::newerVersion(3));
    }
    // A current description reaches migration only when it failed the strict decoder.
    description["schemaVersion"] = 2;
    EXPECT_EQ(failureOf(description), Kind::notAProject);
}

TEST_F(ProjectMigrationTest, RefusesWhatCannotBecomeAProject) {
    // Both helpers start from a fresh older() and change one key, so each case differs from a
    // valid description in a single respect.
    const auto without = [](const char* key) {
        Value description = older();
        description.erase(key);
        return description;
    };
    const auto with = [](const char* key, Value value) {
        Value description = older();
        description[key] = std::move(value);
        return description;
    };
    Value noIdentity = without("id");
    // A failure of nullopt means the migration must succeed. The cases hold text instead of JSON
    // values because the first and third cannot be parsed at all; the third also has to be refused
    // without exhausting the stack on its 100,000 open brackets.
    const struct {
        const char* name;
        std::string text;
        std::optional<Kind> failure;
    } cases[] = {
        {"not JSON", "{", Kind::notAProject},
        {"a list", "[]", Kind::notAProject},
        {"nested beyond the depth limit", std::string(100000, '['), Kind::notAProject},
        {"no original", without("original").dump(), Kind::unreadableContent},
        {"empty original", with("original", "").dump(), Kind::unreadableContent},
        {"original not base64", with("original", "%PDF!").dump(), Kind::unreadableContent},
        {"invalid identity", with("id", "not-a-uuid").dump(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::projectFailureOf([&] {
                      ProjectMigration::migrate(byteView(c.text), fileID, std::nullopt, clock);
                  }),
                  c.failure)
            << c.name;
    }
    // With neither a stored identity nor one from the file, there is nothing to name the project
    // by, and migration refuses instead of inventing an identity.
    EXPECT_EQ(test::projectFailureOf([&] {
                  ProjectMigration::migrate(byteView(noIdentity.dump()), std::nullopt, std::nullopt,
                                            clock);
              }),
              Kind::identityMismatch);
    // A stored identity that is malformed or missing falls back to the file's own.
    EXPECT_EQ(migrate(with("id", "not-a-uuid")).id, fileID);
    EXPECT_EQ(migrate(noIdentity).id, fileID);
    // Empty given bytes are refused although older() embeds a good original, so a given original
    // is never quietly swapped for the embedded one.
    EXPECT_EQ(test::projectFailureOf([&] { migrate(older(), SharedBytes()); }),
              Kind::unreadableContent);
}

TEST_F(ProjectMigrationTest, GivenOriginalBytesWin) {
    const LocalProject project = migrate(older(), SharedBytes(byteView("%PDF section")));
    EXPECT_EQ(textView(project.original.view()), "%PDF section");
    // The hash must follow the bytes that were kept; taken from the embedded original it would no
    // longer match the project's PDF.
    EXPECT_EQ(project.inspection->sha256, sha256(byteView("%PDF section")));
}

TEST_F(ProjectMigrationTest, DefaultsForMissingFacts) {
    Value description = older();
    for (const char* key : {"modifiedAt", "revision", "evidence", "inspection"}) {
        description.erase(key);
    }
    description["filename"] = "";
    const LocalProject project = migrate(description);
    EXPECT_EQ(project.filename, "Recovered project.pdf");
    EXPECT_EQ(project.modifiedAt, Date(9000));
    EXPECT_EQ(project.revision, 1u);
    EXPECT_EQ(project.inspection->title, "");
    EXPECT_FALSE(project.migration->previousOutputSHA256);
    EXPECT_EQ(project.migration->previousReviewCount, 0);

    description["revision"] = -1; // reads as the largest revision, which has no room to grow
    // Adding one to the largest 64-bit value would wrap to 0 and make the project look brand new,
    // so the revision stays where it is.
    EXPECT_EQ(migrate(description).revision, std::numeric_limits<std::uint64_t>::max());
    description["archivedAt"] = 5000;
    EXPECT_EQ(migrate(description).archivedAt, Date(5000));
}

// A part that does not decode is left out and named in a note; a null part is simply absent.
TEST_F(ProjectMigrationTest, UnreadablePartsBecomeNotes) {
    Value description = older();
    // An array stands where an object of edits belongs, so the drafts fall back to empty edits and
    // the migration goes on.
    description["edits"] = Value::array();
    // The checkpoint's own edits hold just "nodes" and lack the other lists, which is enough for
    // the checkpoints to be left out.
    description["checkpoints"] = {{{"id", storedID.text()},
                                   {"name", "Before"},
                                   {"createdAt", 1},
                                   {"edits", {{"nodes", Value::array()}}}}};
    description["transcript"] = nullptr;
    description["derivedFrom"] = "a bare text";
    const LocalProject project = migrate(description);
    EXPECT_TRUE(project.edits.isEmpty());
    EXPECT_FALSE(project.checkpoints);
    EXPECT_FALSE(project.transcript);
    // Three notes for four altered parts: the null transcript adds none. The comparison also fixes
    // the order of the notes.
    EXPECT_EQ(
        project.migration->notes,
        (std::vector<std::string>{"Repair drafts could not be read and were not carried over.",
                                  "Checkpoints could not be read and were not carried over.",
                                  "Source links could not be read and were not carried over."}));
}

} // namespace
} // namespace pelorin
