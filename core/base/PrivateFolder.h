#pragma once

#include <filesystem>

namespace pelorin::PrivateFolder {

// Makes `folder` (mode 0700) when it is missing, in a parent that must exist, and then checks
// that what is there is a folder of this user's own that nobody else may enter: not a symbolic
// link, owned by the effective user, without any group or other permission bits. A folder made
// or left there by someone else could let them take over the sockets and locks inside it, so
// it is refused with LocalError, never repaired.
void ensure(const std::filesystem::path& folder);

// The same check without making anything: false when nothing is at `folder` (or its parent is
// missing), true when a private folder of this user is there, LocalError for anything else.
bool exists(const std::filesystem::path& folder);

inline constexpr const char* refusal =
    "Pelorin's folder for its running copies is not private to you, so Pelorin does not use it. "
    "Remove the folder or make it yours with mode 0700.";

} // namespace pelorin::PrivateFolder
