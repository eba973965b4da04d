/*
 * Builds the connection settings a client needs to launch the helper. The helper's path is derived
 * from the executable's folder by name alone, and a separate test asks the file system whether
 * such a file can be run. The text is then put together from path and token as TOML or JSON;
 * nothing here writes it to disk.
 */
#include "Pelorin/model/agent/AgentClientConfiguration.h"

#include "core/agent/AgentProtocol.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"

#include <sys/stat.h>
#include <unistd.h>

namespace pelorin::AgentClientConfiguration {

std::string proposedName(bool codex) {
    return codex ? "Pelorin-Codex.toml" : "Pelorin-Claude.json";
}

// Works on the path text only, so /opt/app/bin gives /opt/app/libexec/pelorin/pelorin-mcp. A
// trailing slash would make parent_path strip just the slash and keep "bin".
std::filesystem::path helperPath(const std::filesystem::path& executableFolder) {
    return executableFolder.parent_path() / "libexec" / "pelorin" / "pelorin-mcp";
}

// The regular-file test is needed because access with X_OK also succeeds for a directory that may
// be searched.
bool isExecutableFile(const std::filesystem::path& path) {
    struct stat facts {};
    return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string text(bool codex, std::string_view helperPath, std::string_view token) {
    if (!Text::isValidUtf8(helperPath) || !Text::isValidUtf8(token))
        throw LocalError("The MCP helper's location is not valid text, so connection settings "
                         "cannot name it. Install the app in a folder with a readable name.");
    const std::string server(serverName);
    const std::string variable(tokenVariable);
    // In TOML a key belongs to the table header above it, so the command and timeouts must come
    // before the ".env" header.
    if (codex)
        return "# Merge this entry into your private Codex config.toml. Keep it out of Git.\n"
               "[mcp_servers." +
               server + "]\ncommand = " + AgentProtocol::tomlString(helperPath) +
               "\nstartup_timeout_sec = 20\ntool_timeout_sec = 30\n\n[mcp_servers." + server +
               ".env]\n" + variable + " = " + AgentProtocol::tomlString(token) + "\n";
    // The empty array is spelled out because empty braces would become a JSON null.
    const json::Value entry{{"mcpServers",
                             {{server,
                               {{"args", json::Value::array()},
                                {"command", helperPath},
                                {"env", {{variable, token}}}}}}}};
    return entry.dump(2);
}

} // namespace pelorin::AgentClientConfiguration
