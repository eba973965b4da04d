#include "core/base/PrivateFolder.h"

#include "core/base/LocalError.h"
#include "tests/support/TemporaryFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace pelorin::test {
namespace {

namespace fs = std::filesystem;

fs::perms permissionsOf(const fs::path& path) {
    return fs::symlink_status(path).permissions() & fs::perms::mask;
}

TEST(PrivateFolderTest, MakesAMissingFolderForItsOwnerAlone) {
    const TemporaryFolder temporary;
    const fs::path folder = temporary / "pelorin";
    EXPECT_FALSE(PrivateFolder::exists(folder));
    EXPECT_FALSE(PrivateFolder::exists(folder / "inside")) << "nor in a missing parent";
    EXPECT_FALSE(fs::exists(folder)) << "looking makes nothing";
    PrivateFolder::ensure(folder);
    EXPECT_EQ(permissionsOf(folder), fs::perms::owner_all);
    PrivateFolder::ensure(folder); // a second run accepts its own folder
    EXPECT_TRUE(PrivateFolder::exists(folder));
}

struct Refused {
    std::string name;
    std::function<void(const fs::path& folder, const fs::path& parent)> prepare;
};

class PrivateFolderRefusalTest : public ::testing::TestWithParam<Refused> {};

TEST_P(PrivateFolderRefusalTest, RefusesWhatOthersCouldReachAndLeavesItAsItWas) {
    const TemporaryFolder temporary;
    const fs::path folder = temporary / "pelorin";
    GetParam().prepare(folder, temporary.path());
    const auto before = fs::symlink_status(folder);
    EXPECT_THROW(PrivateFolder::exists(folder), LocalError);
    try {
        PrivateFolder::ensure(folder);
        FAIL() << "accepted";
    } catch (const LocalError& error) {
        EXPECT_EQ(error.sentence(), PrivateFolder::refusal);
    }
    const auto after = fs::symlink_status(folder);
    EXPECT_EQ(after.type(), before.type());
    EXPECT_EQ(after.permissions(), before.permissions());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateFolderRefusalTest,
    ::testing::Values(
        Refused{"OpenToTheGroup",
                [](const fs::path& folder, const fs::path&) { ::mkdir(folder.c_str(), 0750); }},
        Refused{"OpenToOthers",
                [](const fs::path& folder, const fs::path&) {
                    fs::create_directory(folder);
                    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_exec);
                }},
        Refused{"ALinkToAPrivateFolder",
                [](const fs::path& folder, const fs::path& parent) {
                    ::mkdir((parent / "elsewhere").c_str(), 0700);
                    fs::create_directory_symlink(parent / "elsewhere", folder);
                }},
        Refused{"AFile",
                [](const fs::path& folder, const fs::path&) { std::ofstream(folder) << "x"; }}),
    [](const auto& param) { return param.param.name; });

} // namespace
} // namespace pelorin::test
