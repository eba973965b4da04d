#pragma once

#include "validator/Findings.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::validator {

class CheckedDocument;
struct Flavour;

// The values that fill a rule's error message: the first replaces "%1", and so on.
using MessageArguments = std::vector<std::string>;

// The rule's error message with "%1" to "%9" replaced by the arguments. A check names every
// value its message places, writing "null" itself for a value the object does not have; a place
// without an argument is left as written rather than reported as a null value.
std::string formattedMessage(std::string_view message, const MessageArguments& arguments);

// The checks of one rule on one document: every object checked passes or fails; failures keep
// their context and the rule's error message, filled in, up to a cap (the counts stay exact).
class RuleOutcome {
public:
    static constexpr std::size_t maximumListedChecks = 100;

    RuleOutcome() = default;
    explicit RuleOutcome(std::string_view message) : message_(message) {}

    void pass(std::size_t count = 1) { passed_ += count; }
    void fail(std::string context, const MessageArguments& arguments = {}) {
        ++failed_;
        if (failures_.size() < maximumListedChecks) {
            failures_.push_back({std::move(context), formattedMessage(message_, arguments)});
        }
    }
    // One check per object: passes when `ok`, else fails with the message's arguments.
    void check(bool ok, const std::string& context, const MessageArguments& arguments = {}) {
        ok ? pass() : fail(context, arguments);
    }

    std::size_t passed() const { return passed_; }
    std::size_t failed() const { return failed_; }
    const std::vector<Finding>& failures() const { return failures_; }

private:
    std::size_t passed_ = 0;
    std::size_t failed_ = 0;
    std::vector<Finding> failures_;
    std::string_view message_ = "%1";
};

// Checks one document against one rule; the flavour tells PDF/A checks the declared part and
// level to expect.
using RuleCheck = void (*)(const CheckedDocument&, const Flavour&, RuleOutcome&);

// One machine-checkable requirement: where the standard states it, what it says, which
// objects it applies to, what is tested, and the function that tests it.
struct Rule {
    std::string_view specification; // "ISO 14289-1:2014"
    std::string_view clause;        // "7.1"
    int testNumber;
    std::string_view object; // the kind of object checked, e.g. "PDStructElem"
    std::string_view description;
    std::string_view test;    // the condition each object must meet
    std::string_view message; // the error message of a failed check, with "%1" places
    RuleCheck check;
};

using RuleTable = std::span<const Rule>;

} // namespace pelorin::validator
