#pragma once

#include <stdexcept>
#include <string>

namespace pelorin {

// The system's user-facing error: one complete sentence (or two) that says what went wrong and,
// as a rule, what stays intact or what to do next. `what()` is exactly that sentence.
class LocalError : public std::runtime_error {
public:
    explicit LocalError(const std::string& sentence) : std::runtime_error(sentence) {}

    static LocalError message(const std::string& sentence) { return LocalError(sentence); }

    std::string sentence() const { return what(); }
};

} // namespace pelorin
