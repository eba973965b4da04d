// The agent bridge helper an MCP client starts: newline-delimited JSON-RPC on standard input and
// output, tool calls relayed to the running application. It writes nothing but reply lines.

#include "helper/HelperLoop.h"
#include "helper/HelperRelay.h"

#include <unistd.h>

#include <csignal>

int main() {
    // A client that closes its end makes a write fail; that must not end the helper.
    std::signal(SIGPIPE, SIG_IGN);
    const pelorin::HelperRelay relay(pelorin::HelperSystem::current());
    return pelorin::HelperLoop::run(
        STDIN_FILENO, STDOUT_FILENO,
        [&relay](const std::string& tool, const pelorin::json::Value& arguments,
                 const std::string& client) { return relay.invoke(tool, arguments, client); });
}
