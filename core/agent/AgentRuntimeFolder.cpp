#include "core/agent/AgentRuntimeFolder.h"

#include "core/agent/AgentProtocol.h"
#include "core/base/PrivateFolder.h"

#include <unistd.h>

#include <string>

namespace pelorin::AgentRuntimeFolder {

std::filesystem::path locate(const UserFolders::Sources& sources) {
    const char* runtime = sources.variable("XDG_RUNTIME_DIR");
    std::filesystem::path base;
    if (runtime != nullptr && std::filesystem::path(runtime).is_absolute())
        base = runtime;
    else
        base = "/run/user/" + std::to_string(::geteuid());
    return base / AgentProtocol::Transport::folderName;
}

std::filesystem::path ensure(const UserFolders::Sources& sources) {
    std::filesystem::path folder = locate(sources);
    PrivateFolder::ensure(folder);
    return folder;
}

} // namespace pelorin::AgentRuntimeFolder
