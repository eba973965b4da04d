#pragma once

#include "core/json/Json.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// The Model Context Protocol server of the agent bridge for one client connection: it takes one
// JSON-RPC 2.0 message, answers the protocol's own requests itself (handshake, listings, prompt
// texts, liveness, discovery) and hands each tool call whose arguments pass the tool's schema to
// the owner's call function. Legacy clients (revisions 2025-11-25, 2025-06-18, 2024-11-05)
// initialise once; per-request clients (2026-07-28) send their revision and capabilities with
// every request. Used from one thread.
class MCPDispatcher {
public:
    // Runs one tool: the tool's name, its checked arguments (an object) and the client's name;
    // returns the tool's reply object or throws (an AgentFailure travels with its own code).
    using Call = std::function<json::Value(const std::string& tool, const json::Value& arguments,
                                           const std::string& client)>;

    // How deeply a message may nest arrays and objects; deeper messages are refused while they
    // are read, so no later step walks an unbounded tree.
    static constexpr std::size_t maximumNesting = 64;

    // The bytes of the one reply to write back (compact JSON without a line break), or nothing
    // for a notification. Never throws: every problem becomes a JSON-RPC error or a tool result
    // with "isError" true.
    std::optional<std::string> receive(std::string_view message, const Call& call);

    // A legacy "initialize" has succeeded.
    bool initialized() const { return initialized_; }
    // The legacy client confirmed the handshake with "notifications/initialized".
    bool ready() const { return ready_; }
    // The client's name from the legacy "initialize", else "MCP client".
    const std::string& client() const { return client_; }

private:
    struct Request;

    // The result of a request, or nothing for a notification; throws the JSON-RPC error and sets
    // `id` once the request's id is accepted.
    std::optional<json::Value> respond(std::string_view message, json::Value& id, const Call& call);
    json::Value dispatch(const Request& request, const Call& call);
    json::Value initialize(const Request& request);

    bool initialized_ = false;
    bool ready_ = false;
    std::string client_ = "MCP client";
};

} // namespace pelorin
