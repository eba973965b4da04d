/*
 * Sends seeded random messages through MCPDispatcher and lets a separate Python program judge the
 * answers. RandomMessages makes both the client's messages and the application's replies from one
 * generator. The test writes each message and its reply as a line of hex, and judged() passes all
 * lines to the program, whose output must be empty. A dispatcher lives through all 1500 messages
 * of a seed, so a handshake that happens to succeed affects the later ones and their order
 * matters.
 */
#include "core/agent/MCPDispatcher.h"

#include "core/agent/AgentFailure.h"
#include "core/agent/AgentProtocol.h"
#include "core/agent/AgentTools.h"
#include "core/base/Hashing.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {
namespace {

using json::Value;

// Seeded random messages: well-formed requests with random arguments, and the same bytes cut,
// flipped, wrapped in brackets or followed by a NUL byte and more. Every message must be answered
// exactly when it is not a notification, and every answer must be one JSON-RPC object.
class RandomMessages {
public:
    // A seed repeats a run only with the same compiler and standard library, since the
    // distributions are theirs. Any added or removed draw changes everything after it.
    explicit RandomMessages(unsigned seed) : random_(seed) {}

    std::string next() {
        std::string message = request().dump();
        // Cases 0 to 3 damage the message; the other five of nine send it as built, so most
        // messages get beyond the JSON reader.
        switch (pick(9)) {
        case 0:
            // The new size runs from 0 to the full size, so the message may become empty or stay
            // whole.
            message.resize(pick(message.size() + 1));
            break;
        case 1:
            for (std::size_t flips = pick(4) + 1; flips > 0; --flips)
                message[pick(message.size())] = static_cast<char>(pick(256));
            break;
        case 2: {
            // Up to 199 opening brackets, with at most as many closing ones, gives messages on
            // both sides of the nesting limit and both balanced and unbalanced text.
            const std::size_t depth = pick(200);
            message = std::string(depth, '[') + message + std::string(pick(depth + 1), ']');
            break;
        }
        case 3:
            // A character plus a string puts the NUL in front of the second request, so a reader
            // that stops at NUL would wrongly see one valid message.
            message += '\0' + request().dump();
            break;
        default:
            break;
        }
        return message;
    }

    // A tool reply, or a thrown error, as an application might answer.
    Value reply() {
        // Two of six outcomes throw, one with the application's own failure type and one with a
        // foreign type; the dispatcher has to answer both.
        switch (pick(6)) {
        case 0:
            throw AgentFailure("busy", "A document operation is running.");
        case 1:
            throw std::runtime_error("relay failed");
        case 2:
            return value(3);
        case 3:
            // The image is seldom proper text here, since value(1) may be null, a number or a
            // list.
            return {{"image_base64", value(1)}, {"page", 1}};
        default:
            return {{"error", value(2)}, {"ok", value(2)}};
        }
    }

private:
    std::size_t pick(std::size_t count) {
        // Gives 0 to count - 1, so count must be at least 1; for 0 the subtraction would wrap to
        // the largest number.
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

    Value value(int depth) {
        // With no depth left only the five plain kinds can be drawn, which ends the recursion.
        // Otherwise three of eight draws make a list or an object, whose members get one level
        // less.
        switch (depth <= 0 ? pick(5) : pick(8)) {
        case 0:
            return nullptr;
        case 1:
            return pick(2) == 0;
        case 2:
            return std::uniform_real_distribution<double>(-3e4, 3e4)(random_);
        case 3:
            // Ranges from -1,000,000 to 999,999; the cast comes first because the subtraction
            // would wrap in the unsigned type.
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
            // A key drawn twice overwrites its earlier value, so the object may hold fewer than
            // `count` members.
            for (std::size_t count = pick(4); count > 0; --count)
                object[key()] = value(depth - 1);
            return object;
        }
        }
    }

    std::string key() {
        // Names that the protocol and the tools really use, so random objects often have a known
        // key with a value of the wrong type.
        static const char* const keys[] = {
            "page",      "edits", "project_id", "expected_revision", "nodes",
            "id",        "role",  "structure",  "include_content",   "name",
            "arguments", "_meta"};
        return keys[pick(std::size(keys))];
    }

    // Arguments of a repair patch, sometimes valid, sometimes nested beyond the schema's limits.
    Value repairArguments() {
        Value edits = Value::object();
        // The role is lower case in one of four patches, the rest use the proper spelling.
        edits["nodes"] = Value::array({{{"id", "n1"}, {"role", pick(4) == 0 ? "h1" : "H1"}}});
        if (pick(3) == 0)
            edits["structure"] = value(static_cast<int>(pick(20)));
        // Seven of eight revisions are 0 to 4; the eighth is any plain value, such as text or
        // null.
        return {{"project_id", "none"},
                {"expected_revision", pick(8) == 0 ? value(0) : Value(pick(5))},
                {"edits", edits}};
    }

    Value toolCall() {
        const auto& tools = AgentTools::all();
        // A third are repair calls, a third are existing tools with empty arguments, and the rest
        // mix random arguments with a name that may not even be text.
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
        // One message in five has no id and is a notification. A third of the ids are random plain
        // values, among them null, booleans and fractions that are not valid ids.
        if (pick(5) != 0)
            message["id"] = pick(3) == 0 ? value(0) : Value(pick(100));
        Value params = toolCall();
        // Names a prompt, so that prompts/get can succeed; for a tool call the same name is
        // unknown.
        if (pick(4) == 0)
            params["name"] = "triage_folder";
        // The members initialize needs are added to every params object, so one shape serves
        // whichever method was drawn.
        params.update(Value{{"protocolVersion", "2025-06-18"},
                            {"capabilities", Value::object()},
                            {"clientInfo", {{"name", "Fuzz"}, {"version", "1"}}}});
        // One in three goes without metadata and depends on an earlier handshake; of the others, a
        // quarter ask for an older revision.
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

std::string hex(std::string_view bytes) {
    // Messages may hold line breaks, spaces and NUL bytes; as hex each stays one word on its line.
    return hexLower(byteView(bytes));
}

// Python's own JSON reader judges every exchange (tests/agent/dispatcher_oracle.py): whether a
// reply is due, that it is one JSON-RPC object, that it echoes the request's id (null for a
// message refused before its id was read) and that its error code fits the message.
std::string judged(const std::string& exchanges) {
    const test::TemporaryFolder folder;
    const auto path = folder.path() / "exchanges.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the other program opens it.
    std::ofstream(path, std::ios::binary) << exchanges;
    // The size and nesting limits are passed along so that the program judges by the same numbers
    // as the dispatcher.
    const std::string command =
        "python3 '" + (test::testSourceFolder() / "dispatcher_oracle.py").string() + "' '" +
        path.string() + "' " + std::to_string(AgentProtocol::maximumMessageBytes) + " " +
        std::to_string(MCPDispatcher::maximumNesting);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("The oracle could not be started.");
    std::string output;
    char buffer[4096];
    // The output is read to its end before pclose, as the program could otherwise block on a full
    // pipe.
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    // A failed run throws, so an empty result means that the program ran and had no complaint.
    if (::pclose(pipe) != 0)
        throw std::runtime_error("The oracle failed: " + output);
    return output;
}

TEST(MCPDispatcherRandom, EveryRequestIsAnsweredWithOneObject) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        RandomMessages messages(seed);
        // Each seed starts with a new dispatcher and no handshake.
        MCPDispatcher dispatcher;
        int calls = 0;
        const MCPDispatcher::Call call = [&](const std::string&, const Value&, const std::string&) {
            ++calls;
            // This may throw out of the callback, which the dispatcher must turn into an answer.
            return messages.reply();
        };
        std::string exchanges;
        for (int index = 0; index < 1500; ++index) {
            const std::string message = messages.next();
            const auto reply = dispatcher.receive(message, call);
            // "-" marks a message without a reply and cannot be mistaken for hex.
            exchanges += hex(message) + " " + (reply ? hex(*reply) : "-") + "\n";
        }
        EXPECT_EQ(judged(exchanges), "") << "seed " << seed << " (line numbers count messages)";
        // The messages reach the tools too, not only the protocol's refusals.
        EXPECT_GT(calls, 20) << "seed " << seed;
    }
}

} // namespace
} // namespace pelorin
