#pragma once

#include "validator/Validator.h"

#include <string>
#include <string_view>

namespace pelorin::validator {

// Writes a ValidationReport as the machine-readable XML report: <report> with the build
// information naming this validator, one <job> with the <item> checked and its
// <validationReport>, whose <details> count rules and checks and list every failed rule with
// its failed checks (up to RuleOutcome::maximumListedChecks each). The same report always
// gives the same bytes.
struct ReportWriter {
    static std::string write(const ValidationReport& report);
    // Text made safe for XML character data and attribute values: markup characters escaped,
    // characters XML 1.0 does not allow dropped, invalid UTF-8 replaced by U+FFFD.
    static std::string escaped(std::string_view text);
};

} // namespace pelorin::validator
