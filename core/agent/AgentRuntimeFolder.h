#pragma once

#include "core/base/UserFolders.h"

#include <filesystem>

namespace pelorin::AgentRuntimeFolder {

// The folder of the agent bridge's sockets and locks, the same for the application and the
// helper: "pelorin" in $XDG_RUNTIME_DIR when that variable holds an absolute path, else in
// /run/user/<effective uid>. Never the shared temporary folder, where another user could place a
// socket first. MCP clients start the helper with a reduced environment that may lack
// XDG_RUNTIME_DIR; on a desktop session both ends then agree on /run/user/<uid>.
std::filesystem::path locate(const UserFolders::Sources& sources = UserFolders::system());

// `locate()`, made 0700 when missing and checked to be this user's private folder (not a link,
// owned by the effective user, no group or other permission bits); anything else is refused with
// LocalError, never repaired.
std::filesystem::path ensure(const UserFolders::Sources& sources = UserFolders::system());

} // namespace pelorin::AgentRuntimeFolder
