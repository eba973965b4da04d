#pragma once

#include "core/json/Json.h"

#include <exception>
#include <string>
#include <utility>

namespace pelorin {

// The one error of the agent bridge: a stable snake_case code for programs and one English
// sentence for the client or the user.
struct AgentFailure : std::exception {
    // Such as "stale_document".
    std::string code;
    std::string message;

    AgentFailure(std::string failureCode, std::string failureMessage)
        : code(std::move(failureCode)), message(std::move(failureMessage)) {}

    // The user-facing description: the message.
    const char* what() const noexcept override { return message.c_str(); }

    // The form in which every failure travels: {"error": {"code": code, "message": message}}.
    json::Value object() const;
};

} // namespace pelorin
