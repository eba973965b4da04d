/*
 * Checks the order in which a per-user folder is found: an absolute value of the named variable,
 * then the subfolder below an absolute HOME, then below the home from the password database, and a
 * LocalError when none of them is absolute. folderOf supplies both sources from its arguments, so
 * the cases built on it do not depend on the account running them. The last test reads the real
 * environment instead.
 */
#include "core/base/UserFolders.h"

#include "core/base/LocalError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

// Finds the folder from the given variables and password home instead of this process's.
fs::path folderOf(const std::map<std::string, std::string>& variables,
                  const std::string& passwordHome) {
    // A missing key gives nullptr, as getenv does, while an empty value gives a pointer to "", so
    // unset and empty stay separate cases. The pointers lead into the map, so they hold only while
    // it lives.
    const UserFolders::Sources sources{[&](const char* name) {
                                           const auto found = variables.find(name);
                                           return found == variables.end() ? nullptr
                                                                           : found->second.c_str();
                                       },
                                       [&] { return passwordHome; }};
    return UserFolders::baseFolder("XDG_DATA_HOME", ".local/share", "No home.", sources);
}

TEST(UserFolders, AnAbsoluteVariableComesFirst) {
    EXPECT_EQ(folderOf({{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/a"}}, "/home/b"), "/data");
}

TEST(UserFolders, ARelativeOrUnsetVariableFallsBackToHome) {
    EXPECT_EQ(folderOf({{"XDG_DATA_HOME", "data"}, {"HOME", "/home/a"}}, "/home/b"),
              "/home/a/.local/share");
    EXPECT_EQ(folderOf({{"XDG_DATA_HOME", ""}, {"HOME", "/home/a"}}, ""), "/home/a/.local/share");
    EXPECT_EQ(folderOf({{"HOME", "/home/a"}}, "/home/b"), "/home/a/.local/share");
}

TEST(UserFolders, AnUnusableHomeFallsBackToThePasswordDatabase) {
    EXPECT_EQ(folderOf({{"HOME", "home/a"}}, "/home/b"), "/home/b/.local/share");
    EXPECT_EQ(folderOf({{"HOME", ""}}, "/home/b"), "/home/b/.local/share");
    EXPECT_EQ(folderOf({}, "/home/b"), "/home/b/.local/share");
}

TEST(UserFolders, WithoutAnyAbsoluteHomeTheFolderIsRefused) {
    // A relative folder would follow wherever the application was started.
    for (const std::string passwordHome : {"", "home/b"}) {
        try {
            folderOf({{"XDG_DATA_HOME", "data"}, {"HOME", "home/a"}}, passwordHome);
            // Reached only when the call returned without throwing. Both password homes, the empty
            // and the relative one, have to end in the catch below.
            ADD_FAILURE() << "a relative folder was accepted";
        } catch (const LocalError& error) {
            EXPECT_EQ(error.sentence(), "No home.");
        }
    }
}

TEST(UserFolders, TheSystemReadsTheEnvironment) {
    const char* path = std::getenv("PATH");
    EXPECT_EQ(UserFolders::system().variable("PATH"), path);
    EXPECT_EQ(UserFolders::system().variable("PELORIN_NO_SUCH_VARIABLE"), nullptr);
}

} // namespace
} // namespace pelorin
