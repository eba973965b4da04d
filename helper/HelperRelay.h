#pragma once

#include "core/agent/AgentRuntimeFolder.h"
#include "core/base/UserFolders.h"
#include "core/json/Json.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pelorin {

// What the relay reads of the system; tests put a tree, an environment and a clock of their own.
struct HelperSystem {
    // The helper program's own executable (/proc/self/exe).
    std::filesystem::path helper;
    // Environment variables (null when unset); also where the runtime folder is found.
    UserFolders::Sources environment;
    // The executable of a running process (/proc/<pid>/exe), or nothing when it cannot be read.
    std::function<std::optional<std::filesystem::path>(pid_t)> executableOf;
    // The user this helper runs as.
    std::function<uid_t()> user;
    // How long one exchange may take, from connecting to the last byte of the reply.
    std::chrono::milliseconds wait{15'000};
    // Where the runtime folder is looked for when the environment does not name it.
    AgentRuntimeFolder::SystemFolders folders{};

    // The running process.
    static HelperSystem current();
};

// Relays one checked tool call to the running application of this helper's installation and
// returns its reply object. Nothing is written to the socket before every check has passed: the
// configuration next to the helper names an accepted application and a team, the connection
// token is in the environment, the one process listening at the installation's socket runs
// "<root>/bin/pelorin" of this tree and belongs to this user. Every failure is an AgentFailure,
// except a reply that is not JSON, whose parse error is thrown as it is.
class HelperRelay {
public:
    explicit HelperRelay(HelperSystem system) : system_(std::move(system)) {}

    json::Value invoke(const std::string& tool, const json::Value& arguments,
                       const std::string& client) const;

private:
    HelperSystem system_;
};

} // namespace pelorin
