#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pelorin {

// The entry an MCP client needs to start the agent bridge helper of this installation with the
// connection token in its environment: a TOML table for Codex or an "mcpServers" JSON object for
// Claude and other clients. The user merges it into the client's own configuration by hand.
namespace AgentClientConfiguration {

// The environment variable in which the helper finds the connection token.
inline constexpr std::string_view tokenVariable = "PELORINVELLUM_AGENT_TOKEN";
// The name under which the client lists the server.
inline constexpr std::string_view serverName = "pelorin";

// The file name the save panel proposes.
std::string proposedName(bool codex);

// The helper program of the installation whose application lies in `executableFolder` (the real
// path of `<root>/bin`): `<exe dir>/../libexec/pelorin/pelorin-mcp`, without the "..".
std::filesystem::path helperPath(const std::filesystem::path& executableFolder);

// Whether `path` is a regular file (following links) that this process may execute.
bool isExecutableFile(const std::filesystem::path& path);

// The whole file in the chosen format. TOML: eight lines, each ending in a line feed, strings
// quoted as TOML basic strings. JSON: pretty-printed with sorted keys, slashes unescaped, an empty
// "args" array and no final line feed. Throws LocalError when the helper path is not UTF-8 text,
// which neither format can carry.
std::string text(bool codex, std::string_view helperPath, std::string_view token);

inline constexpr const char* panelMessage =
    "Save private connection settings. Merge them into your client's existing configuration; do "
    "not replace unrelated settings or share this file.";
inline constexpr const char* savedMessage =
    "Private connection settings saved. Add the entry to the client, restart its MCP connection, "
    "then enable Agent controls here.";
inline constexpr const char* missingHelperMessage =
    "Install the complete app including its MCP helper.";

} // namespace AgentClientConfiguration
} // namespace pelorin
