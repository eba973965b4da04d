#include "Pelorin/model/agent/AgentController.h"

#include "core/agent/AgentFailure.h"
#include "core/agent/AgentProtocol.h"
#include "core/agent/AgentSchema.h"
#include "core/agent/AgentTools.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/json/JsonError.h"
#include "core/json/JsonText.h"

#include <algorithm>
#include <array>

namespace pelorin {

namespace {

AgentFailure connectionDenied() {
    return AgentFailure("connection_denied",
                        "The connection is not authorized. Export settings from Agent controls.");
}

AgentFailure invalidRequest() {
    return AgentFailure("invalid_request",
                        "The local request is invalid or has already been handled.");
}

// A request that could not be read at all: not the client's fault in a way it can name.
AgentFailure intakeFailed() {
    return AgentFailure("operation_failed", "The operation failed. Check the app for details.");
}

constexpr std::array<std::string_view, 5> envelopeKeys{"arguments", "client", "request_id", "token",
                                                       "tool"};

bool hasEnvelopeKeys(const json::Value& request) {
    if (request.size() != envelopeKeys.size())
        return false;
    return std::all_of(envelopeKeys.begin(), envelopeKeys.end(),
                       [&request](std::string_view key) { return request.contains(key); });
}

// The reply text of a failure: the agent bridge's own failures travel as they are; a refusal
// with a sentence for the person (a draft that breaks a structure or outline rule) keeps its
// sentence, since the application shows nothing of a request it refused; anything else is the
// general failure, so no internal detail leaves the application.
std::string failureReply(std::exception_ptr failure) {
    json::Value object;
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const AgentFailure& agentFailure) {
        object = agentFailure.object();
    } catch (const LocalError& refusal) {
        object = AgentFailure("operation_failed", refusal.sentence()).object();
    } catch (...) {
        object = intakeFailed().object();
    }
    return AgentProtocol::encoded(object);
}

std::string successReply(const json::Value& reply) {
    try {
        return AgentProtocol::encoded(reply);
    } catch (const json::JsonError&) {
        return "{}";
    }
}

} // namespace

void AgentController::receive(std::string_view requestBody, Reply reply) {
    QFuture<json::Value> answer;
    try {
        const CheckedRequest request = admit(requestBody);
        answer = perform(request.tool, request.arguments, request.client);
    } catch (...) {
        reply(failureReply(std::current_exception()));
        return;
    }
    if (!answer.isFinished()) {
        await(
            answer, this, [reply](const json::Value& value) { reply(successReply(value)); },
            [reply](std::exception_ptr failure) { reply(failureReply(std::move(failure))); });
        return;
    }
    std::string text;
    try {
        text = successReply(answer.result());
    } catch (...) {
        text = failureReply(std::current_exception());
    }
    reply(std::move(text));
}

AgentController::CheckedRequest AgentController::admit(std::string_view requestBody) {
    // A body that is not UTF-8 text has no text value to read.
    if (requestBody.size() > AgentProtocol::maximumMessageBytes || !Text::isValidUtf8(requestBody))
        throw connectionDenied();
    json::Value request;
    try {
        request = json::parse(requestBody, json::defaultMaxDepth);
    } catch (const json::JsonError&) {
        throw intakeFailed();
    }
    if (!request.is_object() || !hasEnvelopeKeys(request))
        throw connectionDenied();

    const json::Value& token = request["token"];
    if (!token.is_string() || !token_ ||
        !AgentProtocol::matchesToken(token.get_ref<const std::string&>(), *token_))
        throw connectionDenied();

    // At most `rateLimit` calls within any `rateWindowSeconds`; every authenticated call counts,
    // a refused one does not.
    const Date now = services_.clock.now();
    while (!requestTimes_.empty() && now.secondsSince(requestTimes_.front()) >= rateWindowSeconds)
        requestTimes_.pop_front();
    if (requestTimes_.size() >= rateLimit)
        throw AgentFailure("slow_down", "Limit local tool calls to 120 per minute.");
    requestTimes_.push_back(now);

    const json::Value& requestID = request["request_id"];
    if (!requestID.is_string() || !Uuid::parse(requestID.get_ref<const std::string&>()) ||
        std::find(usedRequests_.begin(), usedRequests_.end(),
                  requestID.get_ref<const std::string&>()) != usedRequests_.end())
        throw invalidRequest();
    const json::Value& toolName = request["tool"];
    const AgentTool* tool =
        toolName.is_string() ? AgentTools::named(toolName.get_ref<const std::string&>()) : nullptr;
    if (tool == nullptr)
        throw invalidRequest();
    const json::Value& arguments = request["arguments"];
    if (!arguments.is_object())
        throw invalidRequest();
    const json::Value& client = request["client"];
    if (!client.is_string() || client.get_ref<const std::string&>().empty() ||
        Text::graphemeCount(client.get_ref<const std::string&>()) > clientNameLimit)
        throw invalidRequest();
    AgentSchema::validate(arguments, tool->schema, 0);

    // From here on the identifier is spent, whatever the tool does.
    usedRequests_.push_back(requestID.get<std::string>());
    if (usedRequests_.size() > replayMemory)
        usedRequests_.pop_front();
    return {tool->name, arguments, client.get<std::string>()};
}

} // namespace pelorin
