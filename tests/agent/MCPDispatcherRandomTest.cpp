#include "core/agent/MCPDispatcher.h"

#include "core/agent/AgentFailure.h"
#include "core/agent/AgentTools.h"
#include "core/json/JsonText.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using json::Value;

// Seeded random messages: well-formed requests with random arguments, and the same bytes cut,
// flipped or wrapped in brackets. Every message must be answered exactly when it is not a
// notification, and every answer must be one JSON-RPC object.
class RandomMessages {
public:
    explicit RandomMessages(unsigned seed) : random_(seed) {}

    std::string next() {
        std::string message = request().dump();
        switch (pick(8)) {
        case 0:
            message.resize(pick(message.size() + 1));
            break;
        case 1:
            for (std::size_t flips = pick(4) + 1; flips > 0; --flips)
                message[pick(message.size())] = static_cast<char>(pick(256));
            break;
        case 2: {
            const std::size_t depth = pick(200);
            message = std::string(depth, '[') + message + std::string(pick(depth + 1), ']');
            break;
        }
        default:
            break;
        }
        return message;
    }

    // A tool reply, or a thrown error, as an application might answer.
    Value reply() {
        switch (pick(6)) {
        case 0:
            throw AgentFailure("busy", "A document operation is running.");
        case 1:
            throw std::runtime_error("relay failed");
        case 2:
            return value(3);
        case 3:
            return {{"image_base64", value(1)}, {"page", 1}};
        default:
            return {{"error", value(2)}, {"ok", value(2)}};
        }
    }

private:
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

    Value value(int depth) {
        switch (depth <= 0 ? pick(5) : pick(8)) {
        case 0:
            return nullptr;
        case 1:
            return pick(2) == 0;
        case 2:
            return std::uniform_real_distribution<double>(-3e4, 3e4)(random_);
        case 3:
            return static_cast<std::int64_t>(pick(2'000'000)) - 1'000'000;
        case 4:
            return std::string(pick(90), static_cast<char>('a' + pick(26)));
        case 5: {
            Value list = Value::array();
            for (std::size_t count = pick(4); count > 0; --count)
                list.push_back(value(depth - 1));
            return list;
        }
        default: {
            Value object = Value::object();
            for (std::size_t count = pick(4); count > 0; --count)
                object[key()] = value(depth - 1);
            return object;
        }
        }
    }

    std::string key() {
        static const char* const keys[] = {
            "page",      "edits", "project_id", "expected_revision", "nodes",
            "id",        "role",  "structure",  "include_content",   "name",
            "arguments", "_meta"};
        return keys[pick(std::size(keys))];
    }

    // Arguments of a repair patch, sometimes valid, sometimes nested beyond the schema's limits.
    Value repairArguments() {
        Value edits = Value::object();
        edits["nodes"] = Value::array({{{"id", "n1"}, {"role", pick(4) == 0 ? "h1" : "H1"}}});
        if (pick(3) == 0)
            edits["structure"] = value(static_cast<int>(pick(20)));
        return {{"project_id", "none"},
                {"expected_revision", pick(8) == 0 ? value(0) : Value(pick(5))},
                {"edits", edits}};
    }

    Value toolCall() {
        const auto& tools = AgentTools::all();
        switch (pick(3)) {
        case 0:
            return {{"name", "pelorin_apply_repairs"}, {"arguments", repairArguments()}};
        case 1:
            return {{"name", tools[pick(tools.size())].name}, {"arguments", Value::object()}};
        default:
            return {{"name", pick(4) == 0 ? value(0) : Value(tools[pick(tools.size())].name)},
                    {"arguments", value(3)}};
        }
    }

    Value request() {
        static const char* const methods[] = {"initialize",   "notifications/initialized",
                                              "ping",         "tools/list",
                                              "prompts/list", "prompts/get",
                                              "tools/call",   "server/discover",
                                              "other"};
        Value message = {
            {"jsonrpc", pick(10) == 0 ? "1.0" : "2.0"},
            {"method", pick(2) == 0 ? "tools/call" : methods[pick(std::size(methods))]}};
        if (pick(5) != 0)
            message["id"] = pick(3) == 0 ? value(0) : Value(pick(100));
        Value params = toolCall();
        if (pick(4) == 0)
            params["name"] = "triage_folder";
        params.update(Value{{"protocolVersion", "2025-06-18"},
                            {"capabilities", Value::object()},
                            {"clientInfo", {{"name", "Fuzz"}, {"version", "1"}}}});
        if (pick(3) != 0) {
            params["_meta"] = {{"io.modelcontextprotocol/protocolVersion",
                                pick(4) == 0 ? "2025-11-25" : "2026-07-28"},
                               {"io.modelcontextprotocol/clientCapabilities",
                                pick(8) == 0 ? value(1) : Value::object()}};
        }
        message["params"] = pick(8) == 0 ? value(2) : params;
        return message;
    }

    std::mt19937 random_;
};

// A message gets no answer only when it is a well-formed notification.
bool isNotification(const std::string& message) {
    try {
        const Value parsed = json::parse(message, MCPDispatcher::maximumNesting);
        return parsed.is_object() && parsed.value("jsonrpc", Value()) == "2.0" &&
               parsed.contains("method") && parsed["method"].is_string() && !parsed.contains("id");
    } catch (const json::JsonError&) {
        return false;
    }
}

TEST(MCPDispatcherRandom, EveryRequestIsAnsweredWithOneObject) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        RandomMessages messages(seed);
        MCPDispatcher dispatcher;
        int calls = 0;
        const MCPDispatcher::Call call = [&](const std::string&, const Value&, const std::string&) {
            ++calls;
            return messages.reply();
        };
        for (int index = 0; index < 1500; ++index) {
            const std::string message = messages.next();
            const auto reply = dispatcher.receive(message, call);
            ASSERT_EQ(reply.has_value(), !isNotification(message))
                << "seed " << seed << ", message " << index << ": " << message;
            if (!reply)
                continue;
            const Value answer = json::parse(*reply);
            ASSERT_EQ(answer.at("jsonrpc"), "2.0") << *reply;
            ASSERT_NE(answer.contains("result"), answer.contains("error")) << *reply;
            ASSERT_EQ(reply->find('\n'), std::string::npos);
        }
        // The messages reach the tools too, not only the protocol's refusals.
        EXPECT_GT(calls, 20) << "seed " << seed;
    }
}

} // namespace
} // namespace pelorin
