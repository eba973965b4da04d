/*
 * Resolves a base folder by trying the named variable, then HOME, then the password database, and
 * takes the first that holds an absolute path. The sources are passed in as functions, so a caller
 * can replace the process environment and the password database with its own values.
 */
#include "core/base/UserFolders.h"

#include "core/base/LocalError.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace pelorin::UserFolders {
namespace {

// The null test comes first because an unset variable arrives as null, from which no path can be
// built.
bool isAbsolute(const char* folder) {
    return folder != nullptr && std::filesystem::path(folder).is_absolute();
}

} // namespace

const Sources& system() {
    static const Sources sources{[](const char* name) { return std::getenv(name); },
                                 [] {
                                     // getpwuid returns storage that a later call may overwrite,
                                     // so the home folder is copied into a string at once.
                                     const passwd* user = getpwuid(getuid());
                                     return user != nullptr && user->pw_dir != nullptr
                                                ? std::string(user->pw_dir)
                                                : std::string();
                                 }};
    return sources;
}

std::filesystem::path baseFolder(const char* variable, const std::filesystem::path& underHome,
                                 const std::string& refusal, const Sources& sources) {
    if (const char* folder = sources.variable(variable); isAbsolute(folder))
        return folder;
    if (const char* home = sources.variable("HOME"); isAbsolute(home))
        return home / underHome;
    if (const std::string home = sources.passwordHome(); isAbsolute(home.c_str()))
        return home / underHome;
    throw LocalError(refusal);
}

} // namespace pelorin::UserFolders
