// The intake of agent requests: envelope, token, rate limit, replay guard and arguments.

#include "core/agent/AgentProtocol.h"
#include "tests/agent_controller/AgentFixture.h"

namespace pelorin::test {
namespace {

class AgentIntake : public AgentFixture {
protected:
    void SetUp() override {
        openStored(currentProject());
        switchOn();
    }
};

TEST_F(AgentIntake, RefusesMalformedEnvelopes) {
    const json::Value good = envelope("pelorin_status");
    auto with = [&good](const char* key, json::Value value) {
        json::Value changed = good;
        changed[key] = std::move(value);
        return changed.dump();
    };
    auto without = [&good](const char* key) {
        json::Value changed = good;
        changed.erase(key);
        return changed.dump();
    };
    std::string wrongToken = storedToken();
    wrongToken[10] = wrongToken[10] == 'A' ? 'B' : 'A';
    struct Case {
        const char* name;
        std::string body;
        const char* code;
    };
    const Case cases[] = {
        {"not UTF-8", "{\"token\": \"\xff\"}", "connection_denied"},
        {"not JSON", "tool please", "operation_failed"},
        {"nested beyond the parser's depth", std::string(100'000, '['), "operation_failed"},
        {"an array", "[1, 2]", "connection_denied"},
        {"a sixth key", with("extra", 1), "connection_denied"},
        {"a key missing", without("client"), "connection_denied"},
        {"token of another kind", with("token", 42), "connection_denied"},
        {"token differing in one character", with("token", wrongToken), "connection_denied"},
        {"request id not a UUID", with("request_id", "42"), "invalid_request"},
        {"request id not text", with("request_id", 42), "invalid_request"},
        {"tool without its prefix", with("tool", "status"), "invalid_request"},
        {"arguments not an object", with("arguments", json::Value::array()), "invalid_request"},
        {"empty client", with("client", ""), "invalid_request"},
        {"client of 81 characters", with("client", std::string(81, 'c')), "invalid_request"},
        {"client not text", with("client", json::Value::object()), "invalid_request"},
        {"an argument the tool does not take", with("arguments", {{"page", 1}}),
         "invalid_arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(code(sendText(c.body)), c.code);
    }
    EXPECT_EQ(sendText(with("client", std::string(80, 'c')))["enabled"], true)
        << "80 characters are allowed";
}

TEST_F(AgentIntake, ReadsBodiesUpToTheMessageLimit) {
    std::string body = envelope("pelorin_status").dump();
    body.append(AgentProtocol::maximumMessageBytes - body.size(), ' ');
    EXPECT_EQ(sendText(body)["enabled"], true);
    EXPECT_EQ(code(sendText(body + " ")), "connection_denied");
}

TEST_F(AgentIntake, RefusesEveryRequestUntilATokenWasMade) {
    AgentDoubles fresh;
    AgentController restarted{fresh.services()};
    restarted.setEditor(&model);
    std::optional<std::string> reply;
    restarted.receive(envelope("pelorin_status").dump(),
                      [&reply](std::string text) { reply = std::move(text); });
    EXPECT_EQ(code(json::parse(reply.value())), "connection_denied");
}

TEST_F(AgentIntake, LimitsAuthenticatedCallsPerMinute) {
    json::Value forged = envelope("pelorin_status");
    forged["token"] = std::string(43, 'x');
    for (int i = 0; i < 200; ++i)
        send(forged);
    for (std::size_t i = 0; i < AgentController::rateLimit; ++i) {
        ASSERT_EQ(code(call("pelorin_status")), "") << "refused tokens do not count";
        doubles.clock.advance(0.25);
    }
    EXPECT_EQ(code(call("pelorin_status")), "slow_down");
    // Refused calls are not counted: the first accepted call leaves the window 60 seconds after
    // it was made, and one call is accepted again.
    doubles.clock.advance(60 - 0.25 * AgentController::rateLimit);
    EXPECT_EQ(code(call("pelorin_status")), "");
    EXPECT_EQ(code(call("pelorin_status")), "slow_down");
}

TEST_F(AgentIntake, SpendsARequestIdentifierOnlyOnceItPassedTheChecks) {
    json::Value request = envelope("pelorin_status");
    EXPECT_EQ(code(send(request)), "");
    EXPECT_EQ(code(send(request)), "invalid_request") << "replayed";

    // Refused for its arguments, the same identifier may be sent again once they are right.
    json::Value job = envelope("pelorin_job", {{"job_id", 7}});
    EXPECT_EQ(code(send(job)), "invalid_arguments");
    job["arguments"] = {{"job_id", "unknown"}};
    EXPECT_EQ(code(send(job)), "unknown_job");
    EXPECT_EQ(code(send(job)), "invalid_request") << "a call that reached its tool is spent";

    // Only the last 256 accepted identifiers are remembered.
    for (std::size_t i = 0; i < AgentController::replayMemory; ++i) {
        ASSERT_EQ(code(call("pelorin_status")), "");
        doubles.clock.advance(1);
    }
    EXPECT_EQ(code(send(request)), "");
}

// The application shows nothing of a refused request, so the refusal's own sentence goes to the
// agent; a failure without one stays the general sentence.
TEST_F(AgentIntake, ARefusedDraftKeepsItsOwnSentence) {
    const LocalProject& project = *model.project();
    const json::Value reply =
        call("pelorin_apply_repairs", {{"project_id", project.id.text()},
                                       {"expected_revision", project.revision},
                                       {"edits", {{"structure", json::Value::array()}}}});
    EXPECT_EQ(reply, (json::Value{{"error",
                                   {{"code", "operation_failed"},
                                    {"message", "Structure elements must have unique "
                                                "identifiers."}}}}));
    EXPECT_EQ(sendText("tool please")["error"]["message"],
              "The operation failed. Check the app for details.");
}

TEST_F(AgentIntake, AReplyThatIsNotJsonTextIsSentAsAnEmptyObject) {
    const std::string job = agents.newJob("pelorin_export");
    agents.finish(job, {{"files", "name not UTF-8 \xff"}});
    std::optional<std::string> reply;
    agents.receive(envelope("pelorin_job", {{"job_id", job}}).dump(),
                   [&reply](std::string text) { reply = std::move(text); });
    EXPECT_EQ(reply, "{}");
}

} // namespace
} // namespace pelorin::test
