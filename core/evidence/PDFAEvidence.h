#pragma once

#include "core/evidence/MachineValidation.h"
#include "core/json/Json.h"
#include "core/model/PDFAClaim.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The result of one independent validator run against the declared PDF/A flavour of one exact
// output, with a plain-language statement that never overstates it.
struct PDFAEvidence {
    // One failed rule, as the validator names it.
    struct Rule {
        std::string clause;
        std::string description;

        static Rule fromJson(const json::ObjectReader& reader);
        json::OrderedValue toJson() const;
        friend bool operator==(const Rule& a, const Rule& b);
    };

    // Lowercase hexadecimal SHA-256 of the output this result belongs to.
    std::string outputSHA256;
    // The declarations of the original document and of the output.
    std::optional<PDFAClaim> sourceClaim;
    std::optional<PDFAClaim> outputClaim;
    // The label of the claim the validator ran against; absent when no accepted flavour exists.
    std::optional<std::string> profile;
    // "pass", "fail", "error" or "unsupported".
    std::string status;
    // Failed validator rules; 0 unless a result was taken.
    std::int64_t failedRules = 0;
    // The first failed rules, in the validator's order.
    std::vector<Rule> rules;
    // The name and version of the validator that ran, or that none ran.
    std::string validator;

    static constexpr std::size_t maximumRulesListed = 100;

    // The evidence of a PDF/A run. The deciding claim is the source's, else the output's; the
    // run counts only when that claim has a validator flavour and a result came. Never fails.
    static PDFAEvidence create(std::optional<PDFAClaim> source, std::optional<PDFAClaim> output,
                               std::string outputSHA256,
                               const std::optional<MachineValidation>& machine,
                               std::string validator);

    // The source declared PDF/A and the output no longer does.
    bool claimLost() const { return sourceClaim.has_value() && !outputClaim.has_value(); }
    bool passed() const { return status == "pass" && !claimLost(); }
    // One sentence (or a few) stating the result without overstating it.
    std::string statement() const;

    static PDFAEvidence fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const PDFAEvidence& a, const PDFAEvidence& b);
};

} // namespace pelorin
