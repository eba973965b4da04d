#pragma once

// The result of one run of the independent validator over one checked output, as the engine
// reports it after parsing the validator's XML report. Engine records: snake_case keys.

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

struct PDFInspection;

// One failed rule of the validator.
struct ValidationRule {
    // The validator's object paths at which the rule failed; absent when it gave none.
    std::optional<std::vector<std::string>> contexts;
    // The standard the rule belongs to, such as "ISO 14289-1:2014".
    std::string specification;
    std::string clause;
    std::string test;
    std::string description;

    // The rule's identity: specification, clause and test joined with no separator.
    std::string id() const { return specification + clause + test; }

    // The 1-based page numbers of `inspection` at which the rule failed, ascending and without
    // duplicates. A context counts the page of its first "/pages[n]" path step (0-based n) and
    // the page of every structure node whose object reference it names as "(<ref> ". Numbers out
    // of range and nodes without a page add nothing; never fails. `inspection` is the inspection
    // of the same output the rule was found in.
    std::vector<std::int64_t> pages(const PDFInspection& inspection) const;

    // The pages of each of `rules`, in order, as `pages` finds them, with the nodes of
    // `inspection` indexed once for all of them.
    static std::vector<std::vector<std::int64_t>> pages(const std::vector<ValidationRule>& rules,
                                                        const PDFInspection& inspection);

    static ValidationRule fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    friend bool operator==(const ValidationRule& a, const ValidationRule& b);
};

struct MachineValidation {
    // The overall result; only the exact value "pass" is a machine pass.
    std::string status;
    // The validation profile the run used.
    std::string profile;
    // The failed rules in the engine's order; empty when none failed.
    std::vector<ValidationRule> failedRules;
    // The engine's statements on human review and reader testing, kept unchanged.
    std::string humanReview;
    std::string readerTesting;

    static MachineValidation fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    friend bool operator==(const MachineValidation& a, const MachineValidation& b);
};

} // namespace pelorin
