#pragma once

// The outcome of an agent check in comparable form: the failure it threw, or "passes".

#include "core/agent/AgentFailure.h"

#include <optional>
#include <string>

namespace pelorin::test {

template <class Check> std::optional<AgentFailure> failureOf(Check&& check) {
    try {
        check();
    } catch (const AgentFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

template <class Check> std::string failureCode(Check&& check) {
    const auto failure = failureOf(check);
    return failure ? failure->code : "passes";
}

} // namespace pelorin::test
