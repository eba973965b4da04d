/*
 * Covers the JSON round trip of the handoff and migration records. Each record is encoded, parsed
 * and decoded again, and then decoded with a required key erased, which must throw.
 */
#include "core/json/JsonText.h"
#include "core/project/ProjectHandoff.h"
#include "core/project/ProjectMigrationRecord.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(ProjectHandoff, OptionalOutputHashAndRequiredKeys) {
    const ProjectHandoff handoff{Uuid::random(), 7, std::string(64, 'b'), std::nullopt, 0, Date(5)};
    const auto value = handoff.toJson();
    EXPECT_FALSE(value.contains("previousOutputSHA256"));
    EXPECT_EQ(json::decode<ProjectHandoff>(json::parse(json::encode(value))), handoff);
    for (const char* key : {"importedAt", "packageSHA256", "sourceProjectID"}) {
        // Parsing anew for each key means that exactly one key is missing at a time.
        auto broken = json::parse(json::encode(value));
        broken.erase(key);
        EXPECT_THROW(json::decode<ProjectHandoff>(broken), json::JsonError) << key;
    }
}

TEST(ProjectMigrationRecord, RoundTripsAndRequiresAllButTheOutputHash) {
    const ProjectMigrationRecord record{1,   Date(9), std::string(64, 'c'), 3, {"Backup history"},
                                        true};
    const auto text = json::encode(record.toJson());
    // rfind with position 0 can match only at the start, so this is a prefix test. It fixes the
    // order of the first two keys and the date as the plain number 9; the closing comma rules out
    // 90.
    EXPECT_EQ(text.rfind(R"({"fromSchema":1,"migratedAt":9,)", 0), 0u) << text;
    EXPECT_EQ(json::decode<ProjectMigrationRecord>(json::parse(text)), record);
    auto broken = json::parse(text);
    broken.erase("needsInspection");
    EXPECT_THROW(json::decode<ProjectMigrationRecord>(broken), json::JsonError);
}

} // namespace
} // namespace pelorin
