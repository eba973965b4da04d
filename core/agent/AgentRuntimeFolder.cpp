#include "core/agent/AgentRuntimeFolder.h"

#include "core/agent/AgentProtocol.h"
#include "core/base/PrivateFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace pelorin::AgentRuntimeFolder {

namespace {

// The folder that holds the bridge's folder, and whether it is the fallback in the shared
// temporary folder, which must be checked as private as well.
struct Base {
    std::filesystem::path folder;
    bool shared = false;
};

// The effective user's name, or the number when the password database has no entry for it.
std::string userName() {
    const uid_t user = ::geteuid();
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && *found->pw_name != '\0')
        return found->pw_name;
    return std::to_string(user);
}

Base base(const UserFolders::Sources& sources, const SystemFolders& system) {
    const char* runtime = sources.variable("XDG_RUNTIME_DIR");
    if (runtime != nullptr && std::filesystem::path(runtime).is_absolute())
        return {runtime, false};
    std::filesystem::path session = system.userRuns / std::to_string(::geteuid());
    struct stat status {};
    if (::stat(session.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return {std::move(session), false};
    return {system.temporary / ("runtime-" + userName()), true};
}

} // namespace

std::filesystem::path locate(const UserFolders::Sources& sources, const SystemFolders& system) {
    return base(sources, system).folder / AgentProtocol::Transport::folderName;
}

std::filesystem::path ensure(const UserFolders::Sources& sources, const SystemFolders& system) {
    const Base where = base(sources, system);
    // Anyone may make a folder in /tmp: the one found there must be this user's alone.
    if (where.shared)
        PrivateFolder::ensure(where.folder);
    std::filesystem::path folder = where.folder / AgentProtocol::Transport::folderName;
    PrivateFolder::ensure(folder);
    return folder;
}

std::optional<std::filesystem::path> existing(const UserFolders::Sources& sources,
                                              const SystemFolders& system) {
    const Base where = base(sources, system);
    if (where.shared && !PrivateFolder::exists(where.folder))
        return std::nullopt;
    std::filesystem::path folder = where.folder / AgentProtocol::Transport::folderName;
    if (!PrivateFolder::exists(folder))
        return std::nullopt;
    return folder;
}

} // namespace pelorin::AgentRuntimeFolder
