/*
 * Checks which file names in a folder are listed as crash dumps, and in what order. Each test
 * creates empty files in a temporary folder and compares the names that come back, so the names
 * alone decide the result. The readable flag is checked apart from the names, because an empty
 * list can mean either no dumps or a folder that could not be read.
 */
#include "core/diagnostics/CrashReportNames.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace pelorin {
namespace {

class CrashReportNamesTest : public ::testing::Test {
protected:
    void touch(const std::string& name) const { std::ofstream(folder / name).close(); }

    // Must stay above folder, which is initialised from it.
    const test::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.path();
};

std::string dump(const char* program, long long stamp) {
    return std::string("core.") + program + ".1000.3f2a9b.4242." + std::to_string(stamp) + ".zst";
}

TEST_F(CrashReportNamesTest, ListsTheTwentyNewestDumpsOfOurProgramsOnly) {
    // Stamps run from 100 to 2500, so the newest twenty are 2500 down to 600. The rejected names
    // below carry later stamps and would head the list if they were let in; the valid one with
    // stamp 77 is older than all of them and drops off.
    for (long long stamp = 1; stamp <= 25; ++stamp) {
        touch(dump(stamp % 2 == 0 ? "pelorin" : "pelorin-mcp", stamp * 100));
    }
    touch(dump("firefox", 999999));
    touch("core.pelorin.1000.3f2a9b.4242");          // no time stamp
    touch("core.Pelorin.1000.3f2a9b.4242.5000.zst"); // names are case-sensitive
    touch("core.pelorin.1000.XYZ.4242.5000.zst");    // the boot id is hexadecimal
    touch("core.pelorin.1000.3f2a9b.4242.77");       // no compression suffix: still a dump

    const auto listing = CrashReportNames::list(folder);
    EXPECT_TRUE(listing.readable);
    ASSERT_EQ(listing.names.size(), CrashReportNames::maximumListed);
    // Time stamps compare as numbers: 2500 is newer than 900, although "9" > "2".
    EXPECT_EQ(listing.names[0], dump("pelorin-mcp", 2500));
    EXPECT_EQ(listing.names[1], dump("pelorin", 2400));
    EXPECT_EQ(listing.names[19], dump("pelorin", 600));
}

TEST_F(CrashReportNamesTest, OrdersAreNumericAndTheSuffixIsOptional) {
    // As text "77" would sort after "100"; as a number it is the older one.
    touch("core.pelorin.1000.3f2a9b.4242.77");
    touch(dump("pelorin", 100));
    const auto listing = CrashReportNames::list(folder);
    EXPECT_EQ(listing.names,
              (std::vector<std::string>{dump("pelorin", 100), "core.pelorin.1000.3f2a9b.4242.77"}));
}

TEST_F(CrashReportNamesTest, AMissingFolderHasNoNamesAndAnUnreadableOneSaysSo) {
    const auto missing = CrashReportNames::list(folder / "missing");
    EXPECT_TRUE(missing.readable);
    EXPECT_TRUE(missing.names.empty());

    // A plain file in place of the folder makes the listing fail without any change of
    // permissions.
    touch("file");
    const auto notAFolder = CrashReportNames::list(folder / "file");
    EXPECT_FALSE(notAFolder.readable);
    EXPECT_TRUE(notAFolder.names.empty());
}

} // namespace
} // namespace pelorin
