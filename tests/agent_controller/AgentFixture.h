#pragma once

// The agent controller over a document model of doubles: requests are made as the transport
// hands them over, and queued work runs only when the test runs it.

#include "Pelorin/model/agent/AgentController.h"
#include "core/json/JsonText.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AgentDoubles.h"

#include <optional>
#include <string>

namespace pelorin::test {

class AgentFixture : public ModelFixture {
protected:
    AgentDoubles doubles;
    AgentController agents{doubles.services()};

    // Hands over the document model and switches agent control on.
    void switchOn() {
        agents.setEditor(&model);
        agents.setEnabled(true);
        ASSERT_TRUE(agents.enabled()) << agents.message().value_or("");
    }

    std::string storedToken() const {
        const auto item = doubles.secrets->read("io.pelorin.Pelorin.agent", "connection-token");
        return item ? std::string(item->begin(), item->end()) : std::string();
    }

    // A well-formed request body with the stored token and a new request identifier.
    json::Value envelope(const std::string& tool, json::Value arguments = json::Value::object()) {
        return {{"token", storedToken()},
                {"client", "Claude"},
                {"request_id", Uuid::random().text()},
                {"tool", tool},
                {"arguments", std::move(arguments)}};
    }

    // The reply to a body, which must come before `receive` returns.
    json::Value sendText(std::string_view body) {
        std::optional<std::string> reply;
        agents.receive(body, [&reply](std::string text) {
            EXPECT_FALSE(reply) << "replied twice";
            reply = std::move(text);
        });
        EXPECT_TRUE(reply) << "no reply before receive returned";
        return json::parse(reply.value_or("{}"));
    }
    json::Value send(const json::Value& request) { return sendText(request.dump()); }
    json::Value call(const std::string& tool, json::Value arguments = json::Value::object()) {
        return send(envelope(tool, std::move(arguments)));
    }

    // The error code of a reply; empty for a reply without one.
    static std::string code(const json::Value& reply) {
        return reply.contains("error") ? reply["error"]["code"].get<std::string>() : "";
    }

    // Runs the queued job turns and everything they start.
    void runTurns() {
        do {
            settle();
        } while (doubles.turns.runNext());
        settle();
    }

    json::Value poll(const std::string& job) { return call("pelorin_job", {{"job_id", job}}); }
};

} // namespace pelorin::test
