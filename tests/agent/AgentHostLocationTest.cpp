/*
 * Checks which candidate path is chosen as the host application of a given helper, and which
 * failure is reported when none fits. The cases run on real files in a temporary folder, because
 * links have to exist on disk to be resolved. InstalledTree lays the files out, and outcome()
 * turns either result, an index or a failure code, into one string that the table can compare.
 */
#include "core/agent/AgentHostLocation.h"

#include "tests/agent/FailureCode.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {
namespace {

namespace fs = std::filesystem;
using Candidates = std::vector<std::optional<fs::path>>;

// An installed tree with its application and helper, and a link to the whole tree.
struct InstalledTree {
    // Has to stay the first member: members are initialised in the order of their declaration, and
    // the paths below are built from it.
    test::TemporaryFolder folder;
    fs::path root = folder / "opt";
    fs::path host = root / "bin/pelorin";
    fs::path helper = root / "libexec/pelorin/pelorin-mcp";
    fs::path linkedRoot = folder / "linked";

    InstalledTree() {
        folder.write("opt/bin/pelorin", "app");
        folder.write("opt/libexec/pelorin/pelorin-mcp", "helper");
        // On a case-sensitive file system this is a second tree beside opt, so the case that uses
        // it names a helper that exists.
        folder.write("Opt/libexec/Pelorin/pelorin-mcp", "helper");
        folder.write("other/bin/pelorin", "app");
        fs::create_directory_symlink(root, linkedRoot);
        fs::create_symlink(host, folder / "pelorin-link");
    }
};

std::string outcome(const fs::path& helper, const Candidates& candidates) {
    // A found index is thrown as the code of a failure too, so the lambda never returns normally
    // and both results arrive the same way.
    std::string result = test::failureCode([&] {
        const std::size_t index = AgentHostLocation::targetIndex(helper, candidates);
        throw AgentFailure("index " + std::to_string(index), "");
    });
    return result;
}

TEST(AgentHostLocation, TargetIndexOnAnInstalledTree) {
    const InstalledTree tree;
    const fs::path other = tree.folder / "other/bin/pelorin";
    // The index counts absent entries, so {nullopt, host} gives 1. The host together with a link
    // to it makes two matches, which is reported as app_not_running instead of taking the first.
    const struct {
        const char* name;
        fs::path helper;
        Candidates candidates;
        std::string outcome;
    } cases[] = {
        {"the host", tree.helper, {tree.host}, "index 0"},
        {"absent entries are skipped", tree.helper, {std::nullopt, tree.host}, "index 1"},
        {"host through a link to it", tree.helper, {tree.folder / "pelorin-link"}, "index 0"},
        {"helper through a linked tree",
         tree.linkedRoot / "libexec/pelorin/pelorin-mcp",
         {tree.host},
         "index 0"},
        {"path with dot segments",
         tree.root / "libexec/../libexec/pelorin/pelorin-mcp",
         {tree.root / "bin/./pelorin"},
         "index 0"},
        {"folder in another case",
         tree.folder / "Opt/libexec/Pelorin/pelorin-mcp",
         {tree.host},
         "invalid_helper_location"},
        {"Libexec",
         tree.folder / "x/Libexec/pelorin/pelorin-mcp",
         {tree.host},
         "invalid_helper_location"},
        {"renamed helper",
         tree.root / "libexec/pelorin/pelorin-helper",
         {tree.host},
         "invalid_helper_location"},
        {"no peers", tree.helper, {}, "app_not_running"},
        {"only absent peers", tree.helper, {std::nullopt}, "app_not_running"},
        {"two copies at the same path",
         tree.helper,
         {tree.host, tree.folder / "pelorin-link"},
         "app_not_running"},
        {"another installation answers", tree.helper, {other}, "untrusted_app"},
        {"another installation and the host", tree.helper, {other, tree.host}, "index 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(c.helper, c.candidates), c.outcome) << c.name;
}

} // namespace
} // namespace pelorin
