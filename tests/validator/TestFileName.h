/*
 * Splits a test file's name from the right, so hyphens inside the clause do no harm, and gives no
 * value when a part is malformed.
 */
#pragma once

#include <charconv>
#include <optional>
#include <string>

namespace pelorin::validator {

// The parts of a conformance test file's name, <clause>-t<NN>-<pass|fail>-<x>.pdf.
struct TestName {
    std::string clause;
    int test = 0;
    bool expectFailure = false;
};

inline std::optional<TestName> parseTestName(const std::string& file) {
    const auto last = file.rfind('-');
    const auto verdict = last == std::string::npos ? last : file.rfind('-', last - 1);
    // With the verdict's hyphen at 0, verdict - 1 would wrap round to npos and search the whole
    // name again.
    const auto number = verdict == std::string::npos || verdict == 0 ? std::string::npos
                                                                     : file.rfind('-', verdict - 1);
    if (number == std::string::npos || file.compare(number + 1, 1, "t") != 0)
        return std::nullopt;
    const std::string outcome = file.substr(verdict + 1, last - verdict - 1);
    if (outcome != "pass" && outcome != "fail")
        return std::nullopt;
    TestName name{file.substr(0, number), 0, outcome == "fail"};
    const char* digits = file.data() + number + 2;
    // Parsing stops at the first character that is no digit, so it must end at the verdict's
    // hyphen: t03 gives 3, t3x is refused.
    const auto [end, error] = std::from_chars(digits, file.data() + verdict, name.test);
    if (error != std::errc() || end != file.data() + verdict)
        return std::nullopt;
    return name;
}

} // namespace pelorin::validator
