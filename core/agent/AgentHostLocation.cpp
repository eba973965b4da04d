#include "core/agent/AgentHostLocation.h"

#include "core/agent/AgentFailure.h"

#include <system_error>

namespace pelorin::AgentHostLocation {

namespace {

// The absolute path with "." and ".." removed and every symbolic link resolved; parts that do
// not exist are kept as written.
std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path result = std::filesystem::weakly_canonical(path, error);
    if (error)
        return std::filesystem::absolute(path, error).lexically_normal();
    return result;
}

} // namespace

std::filesystem::path host(const std::filesystem::path& helper) {
    const std::filesystem::path program = resolved(helper);
    const std::filesystem::path folder = program.parent_path();
    const std::filesystem::path libexec = folder.parent_path();
    if (program.filename() != "pelorin-mcp" || folder.filename() != "pelorin" ||
        libexec.filename() != "libexec") {
        throw AgentFailure("invalid_helper_location",
                           "Keep the MCP helper inside the complete Pelorin installation, then "
                           "export new connection settings.");
    }
    return resolved(libexec.parent_path() / "bin" / "pelorin");
}

std::size_t targetIndex(const std::filesystem::path& helper,
                        const std::vector<std::optional<std::filesystem::path>>& candidates) {
    const std::filesystem::path application = host(helper);
    std::vector<std::size_t> matches;
    bool foreign = false;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        if (!candidates[index])
            continue;
        if (resolved(*candidates[index]) == application)
            matches.push_back(index);
        else
            foreign = true;
    }
    if (matches.size() == 1)
        return matches.front();
    if (matches.empty() && foreign) {
        throw AgentFailure("untrusted_app",
                           "The running app does not match the Pelorin installation.");
    }
    throw AgentFailure("app_not_running",
                       "Open the Pelorin installation that exported these connection settings. If "
                       "multiple copies of that installation are running, close the extras.");
}

} // namespace pelorin::AgentHostLocation
