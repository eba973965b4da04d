#pragma once

#include "validator/Flavour.h"
#include "validator/Validator.h"

#include <filesystem>
#include <set>
#include <string>

namespace pelorin::test {

// "<clause>-<test>" of every rule the validator reports failed for the file.
inline std::set<std::string> failedRules(const std::filesystem::path& file,
                                         const std::string& flavour = "ua1") {
    std::set<std::string> failed;
    const auto report =
        validator::Validator::validateFile(file.string(), *validator::Flavour::parse(flavour));
    for (const auto& result : report.results) {
        if (result.outcome.failed() > 0) {
            failed.insert(std::string(result.rule->clause) + "-" +
                          std::to_string(result.rule->testNumber));
        }
    }
    return failed;
}

} // namespace pelorin::test
