#pragma once

#include <stdexcept>
#include <string>

namespace pelorin::validator {

// The document cannot be checked (not a PDF, a password is needed, the content cannot be
// read). `what()` is one sentence for standard error; the program then exits with status 2.
class ValidatorFailure : public std::runtime_error {
public:
    explicit ValidatorFailure(const std::string& sentence) : std::runtime_error(sentence) {}
};

} // namespace pelorin::validator
