#include "helper/HelperRelay.h"

#include "core/agent/AgentConnection.h"
#include "core/agent/AgentFailure.h"
#include "core/agent/AgentHostLocation.h"
#include "core/agent/AgentProtocol.h"
#include "core/agent/AgentRuntimeFolder.h"
#include "core/base/LocalError.h"
#include "core/base/Uuid.h"
#include "core/json/JsonText.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace pelorin {

namespace {

constexpr const char* applicationIdentifier = "io.pelorin.Pelorin";
constexpr const char* previewIdentifier = "io.pelorin.Pelorin.preview";
constexpr const char* tokenVariable = "PELORINVELLUM_AGENT_TOKEN";
constexpr const char* configurationName = "pelorin-mcp.json";
// The configuration is a few dozen bytes; a larger file is not one the build staged.
constexpr std::size_t configurationLimit = 65536;
constexpr std::size_t configurationNesting = 8;
constexpr std::size_t replyNesting = 256;

AgentFailure notConfigured() {
    return AgentFailure("connection_not_configured",
                        "Open Agent controls in Pelorin and export connection settings for this "
                        "client.");
}

AgentFailure untrusted() {
    return AgentFailure("untrusted_app",
                        "The running app does not match the Pelorin installation.");
}

// The configuration installed next to the helper, read again for every call; a file that is
// missing, unreadable or not a JSON object configures nothing.
json::Value configuration(const std::filesystem::path& helper) {
    std::error_code error;
    const auto program = std::filesystem::canonical(helper, error);
    if (error)
        return json::Value::object();
    std::ifstream file(program.parent_path() / configurationName, std::ios::binary);
    std::string text;
    char chunk[4096];
    while (file && text.size() <= configurationLimit) {
        file.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(file.gcount()));
    }
    if (text.size() > configurationLimit)
        return json::Value::object();
    try {
        json::Value value = json::parse(text, configurationNesting);
        return value.is_object() ? value : json::Value::object();
    } catch (const json::JsonError&) {
        return json::Value::object();
    }
}

std::optional<std::string> text(const json::Value& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

bool isTeam(const std::string& team) {
    if (team.size() != 10)
        return false;
    for (const char c : team) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

} // namespace

HelperSystem HelperSystem::current() {
    return {"/proc/self/exe", UserFolders::system(),
            [](pid_t pid) -> std::optional<std::filesystem::path> {
                std::error_code error;
                auto path =
                    std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
                if (error)
                    return std::nullopt;
                return path;
            },
            [] { return ::geteuid(); }};
}

json::Value HelperRelay::invoke(const std::string& tool, const json::Value& arguments,
                                const std::string& client) const {
    const json::Value settings = configuration(system_.helper);

    // 1. The application this helper is configured for.
    const std::string target = text(settings, "PelorinTarget").value_or(previewIdentifier);
    if (target != applicationIdentifier && target != previewIdentifier)
        throw notConfigured();

    // 2. The connection token the client was given.
    const char* token = system_.environment.variable(tokenVariable);
    if (token == nullptr || std::string_view(token).size() != 43)
        throw notConfigured();

    // 3. The one running copy of this installation, found at its socket.
    const auto application = AgentHostLocation::host(system_.helper);
    // Without the runtime folder nobody serves agents: the application is not running here. One
    // that is there but not private is not used, and the failure says so: the app is not at fault.
    std::optional<std::filesystem::path> folder;
    try {
        folder = AgentRuntimeFolder::existing(system_.environment, system_.folders);
    } catch (const LocalError& error) {
        throw AgentFailure("runtime_folder_not_private", error.what());
    }
    auto connection = folder ? AgentConnection::open(*folder / AgentProtocol::Transport::socketName(
                                                                   application.native()),
                                                     AgentConnection::Clock::now() + system_.wait)
                             : std::optional<AgentConnection>();
    std::vector<std::optional<std::filesystem::path>> candidates;
    std::optional<AgentPeer> peer;
    if (connection) {
        peer = connection->peer();
        candidates.push_back(system_.executableOf(peer->pid));
    }
    AgentHostLocation::targetIndex(system_.helper, candidates);

    // 4. The team value the installation was staged with.
    const auto team = text(settings, "PelorinTeam");
    if (!team || !isTeam(*team))
        throw AgentFailure("unsigned_bridge", "Install a complete Pelorin app.");

    // 5. The listener belongs to this user.
    if (peer->uid != system_.user())
        throw untrusted();

    // 6. The request.
    json::Value request = json::Value::object();
    request["arguments"] = arguments;
    request["client"] = client;
    request["request_id"] = Uuid::random().text();
    request["token"] = token;
    request["tool"] = tool;
    const std::string encoded = AgentProtocol::encoded(request);
    if (encoded.size() > AgentProtocol::maximumMessageBytes)
        throw AgentFailure("request_too_large", "Split the repair into smaller operations.");

    // 7 and 8. The exchange and the reply.
    json::Value reply = json::parse(connection->exchange(encoded), replyNesting);
    if (!reply.is_object())
        throw AgentConnection::invalidReply();
    return reply;
}

} // namespace pelorin
