#pragma once

#include "core/base/LocalError.h"

#include <string>

namespace pelorin::test {

// The sentence of the LocalError that `check` throws, or the empty text when it passes.
template <class Check> std::string failureSentence(Check&& check) {
    try {
        check();
    } catch (const LocalError& error) {
        return error.what();
    }
    return {};
}

} // namespace pelorin::test
