#pragma once

#include "core/base/UserFolders.h"

#include <filesystem>
#include <optional>

namespace pelorin::AgentRuntimeFolder {

// Where the system keeps the users' runtime folders and the shared temporary files; tests put
// folders of their own.
struct SystemFolders {
    std::filesystem::path userRuns = "/run/user";
    std::filesystem::path temporary = "/tmp";
};

// The folder of the agent bridge's sockets and locks, the same for the application and the
// helper: "pelorin" in $XDG_RUNTIME_DIR when that variable holds an absolute path, else in
// /run/user/<effective uid> when the system made that folder for the user's session, else in
// "runtime-<user name>" in /tmp, the private folder the application's toolkit falls back to on a
// server or in a container. MCP clients start the helper with a reduced environment that lacks
// XDG_RUNTIME_DIR and TMPDIR, so neither end reads TMPDIR: both arrive at the same folder.
std::filesystem::path locate(const UserFolders::Sources& sources = UserFolders::system(),
                             const SystemFolders& system = {});

// `locate()`, made 0700 when missing and checked to be this user's private folder (not a link,
// owned by the effective user, no group or other permission bits), and so is the folder in /tmp
// that holds it; anything else is refused with LocalError, never repaired.
std::filesystem::path ensure(const UserFolders::Sources& sources = UserFolders::system(),
                             const SystemFolders& system = {});

// `locate()` as it is, for the helper, which makes nothing: nothing when the folder (or the one
// in /tmp that would hold it) is missing, so no copy of the application serves agents there; the
// folder when it is private to this user; LocalError when it is there but not private.
std::optional<std::filesystem::path>
existing(const UserFolders::Sources& sources = UserFolders::system(),
         const SystemFolders& system = {});

} // namespace pelorin::AgentRuntimeFolder
