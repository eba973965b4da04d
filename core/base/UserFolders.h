#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace pelorin::UserFolders {

// Where this user's folders are read from: environment variables (null when unset) and the home
// folder of this user's entry in the password database (empty when there is none).
struct Sources {
    std::function<const char*(const char* name)> variable;
    std::function<std::string()> passwordHome;
};

// The process environment and the password database.
const Sources& system();

// One of this user's XDG base folders: the folder in `variable` when it is an absolute path
// (a relative value is invalid and ignored), else `underHome` below the home folder. The home
// folder is HOME when absolute, else the password database's home when absolute; without
// either, fails with LocalError `refusal`, as a relative folder would depend on wherever the
// application was started.
std::filesystem::path baseFolder(const char* variable, const std::filesystem::path& underHome,
                                 const std::string& refusal, const Sources& sources = system());

} // namespace pelorin::UserFolders
