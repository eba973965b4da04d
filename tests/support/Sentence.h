#pragma once

// The outcome of an action that should fail, as the sentence the person is shown.

#include "core/base/LocalError.h"

#include <functional>
#include <string>

namespace pelorin::test {

// The sentence of the LocalError the action throws, or "no failure".
inline std::string sentenceOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const LocalError& error) {
        return error.what();
    }
    return "no failure";
}

} // namespace pelorin::test
