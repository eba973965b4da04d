#pragma once

#include "validator/Flavour.h"
#include "validator/Rule.h"
#include "validator/WorkerCount.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin::validator {

class CheckedDocument;

// The outcome of one rule of the profile.
struct RuleResult {
    const Rule* rule;
    RuleOutcome outcome;
};

// The result of checking one file against one profile.
struct ValidationReport {
    std::string itemName;        // the file as named on the command line
    std::uintmax_t itemSize = 0; // its size in bytes
    std::string profileName;
    std::vector<RuleResult> results; // every rule of the profile, in table order

    bool compliant() const;
};

// Checks a document against the profile of a flavour.
struct Validator {
    // Throws ValidatorFailure when the file cannot be checked. Its pages are read by up to
    // `workers` threads, with `fitToContent` fewer where the pages have too little content to
    // share among them (WorkerCount::forContent); the report is the same whatever their number.
    static ValidationReport validateFile(const std::string& path, const Flavour& flavour,
                                         int workers = WorkerCount::processors(),
                                         bool fitToContent = false);
    static ValidationReport validate(const CheckedDocument& document, const Flavour& flavour);
};

} // namespace pelorin::validator
