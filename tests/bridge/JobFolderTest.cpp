/*
 * Checks the folder a job works in: it is made under the jobs root with a fresh UUID as its name,
 * is open to its owner alone, and is removed with its contents when the JobFolder object goes out
 * of scope.
 */
#include "core/bridge/JobFolder.h"

#include "core/base/Uuid.h"

#include "tests/bridge/ScriptedResources.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <system_error>

namespace pelorin {
namespace {

mode_t modeOf(const std::filesystem::path& path) {
    struct stat status = {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so a comparison
    // with 0700 also fails on a stray one of these.
    return status.st_mode & 07777;
}

TEST(JobFolderTest, APrivateFolderNamedByAUuidLivesAsLongAsTheJob) {
    const test::ScriptedResources temporary;
    const auto jobs = temporary.jobs();
    std::filesystem::path made;
    {
        const JobFolder folder(jobs);
        made = folder.path();
        EXPECT_EQ(made.parent_path(), jobs);
        const auto name = made.filename().string();
        ASSERT_TRUE(Uuid::parse(name));
        // Parsing alone could accept other spellings; printing the UUID back shows that the name
        // is in the form text() writes.
        EXPECT_EQ(Uuid::parse(name)->text(), name);
        EXPECT_EQ(modeOf(made), 0700u);
        // Missing parents are private too.
        EXPECT_EQ(modeOf(jobs), 0700u);
        EXPECT_EQ(modeOf(jobs.parent_path()), 0700u);
        std::filesystem::create_directories(made / "inner");
        test::writeText(made / "inner" / "file.pdf", "content");
    }
    EXPECT_FALSE(std::filesystem::exists(made));
    // Only the job's own folder goes; the jobs root stays for other jobs.
    EXPECT_TRUE(std::filesystem::is_empty(jobs));
}

TEST(JobFolderTest, TwoJobsGetTwoFolders) {
    const test::ScriptedResources temporary;
    const JobFolder first(temporary.jobs());
    const JobFolder second(temporary.jobs());
    EXPECT_NE(first.path(), second.path());
}

TEST(JobFolderTest, AFileWhereAFolderBelongsIsAnError) {
    const test::ScriptedResources temporary;
    std::filesystem::create_directories(temporary.jobs().parent_path());
    test::writeText(temporary.jobs(), "not a folder");
    EXPECT_THROW(JobFolder{temporary.jobs()}, std::system_error);
    // Here the file stands one level higher, so it is the jobs root that cannot be made.
    test::writeText(temporary.root() / "file", "not a folder");
    EXPECT_THROW(JobFolder{temporary.root() / "file" / "Jobs"}, std::system_error);
}

} // namespace
} // namespace pelorin
